#include "pg_connect.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

#include "abort.h"
#include "db/connection.h"
#include "messages.h"
#include "session.h"

namespace pg_connect {

QString connect_error;

namespace {

// Relative names are resolved against the working folder, which is the program folder.
QString inWorkingFolder(const QString& name) { return QDir(api::programDir()).absoluteFilePath(name); }

// The settings file format: [section] lines and key=value lines, as written by the
// platform's ini routines (no escaping, no quoting, values taken as they stand).
struct IniText {
    struct Section {
        QString name;
        QStringList lines;  // key=value lines and anything else, kept as read
    };
    QList<Section> sections;

    static IniText parse(const QString& text) {
        IniText ini;
        ini.sections.append(Section{});  // lines before the first section header
        for (const QString& raw : text.split(u'\n')) {
            QString line = raw;
            if (line.endsWith(u'\r')) line.chop(1);
            const QString t = line.trimmed();
            if (t.startsWith(u'[') && t.endsWith(u']')) {
                ini.sections.append(Section{t.mid(1, t.size() - 2).trimmed(), {}});
            } else {
                ini.sections.last().lines.append(line);
            }
        }
        return ini;
    }

    Section* find(const QString& section) {
        for (Section& s : sections)
            if (!s.name.isNull() && s.name.compare(section, Qt::CaseInsensitive) == 0) return &s;
        return nullptr;
    }

    static int keyLine(const Section& s, const QString& key) {
        for (int i = 0; i < s.lines.size(); ++i) {
            const int eq = s.lines[i].indexOf(u'=');
            if (eq > 0 && s.lines[i].left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) return i;
        }
        return -1;
    }

    QString value(const QString& section, const QString& key) {
        Section* s = find(section);
        if (!s) return {};
        const int i = keyLine(*s, key);
        if (i < 0) return {};
        return s->lines[i].mid(s->lines[i].indexOf(u'=') + 1);
    }

    void setValue(const QString& section, const QString& key, const QString& value) {
        Section* s = find(section);
        if (!s) {
            // a blank line before a new section, as the platform's writer does
            if (!sections.last().lines.isEmpty() && !sections.last().lines.last().isEmpty())
                sections.last().lines.append(QString());
            sections.append(Section{section, {}});
            s = &sections.last();
        }
        const QString line = key + u'=' + value;
        const int i = keyLine(*s, key);
        if (i >= 0) {
            s->lines[i] = line;
        } else {
            int at = s->lines.size();
            while (at > 0 && s->lines[at - 1].trimmed().isEmpty()) --at;  // before trailing blanks
            s->lines.insert(at, line);
        }
    }

    QString text() const {
        QStringList out;
        for (const Section& s : sections) {
            if (!s.name.isNull()) out.append(u'[' + s.name + u']');
            out.append(s.lines);
        }
        while (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
        return out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    }
};

IniText readIni(const QString& file_name) {
    QFile file(file_name);
    if (!file.open(QIODevice::ReadOnly)) return IniText::parse(QString());
    return IniText::parse(QString::fromUtf8(file.readAll()));
}

// The certificate folder of the settings file, as written ("" = the program folder).
QString certificatePrefix() {
    const QString cp = read_ini_file(QStringLiteral("security"), QStringLiteral("certpath"));
    return cp.trimmed().isEmpty() ? QString() : cp;
}

// libpq's words for a server certificate it does not accept.
bool isServerCertificateRefusal(const QString& error) {
    return error.contains(QLatin1String("certificate verify failed")) ||
           error.contains(QLatin1String("does not match host name")) ||
           error.contains(QLatin1String("server certificate"));
}

}  // namespace

QString root_certificate_file() { return inWorkingFolder(certificatePrefix() + QStringLiteral("root.crt")); }

QString missing_root_certificate_message() {
    return QStringLiteral("Отсутствует файл корневого сертификата ") + root_certificate_file() +
           QStringLiteral(". Без него подлинность сервера не проверить, соединение не устанавливается. Установите "
                          "root.crt и повторите попытку соединения с базой данных. ");
}

QString settings_file_name() {
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return inWorkingFolder(program.completeBaseName() + QStringLiteral(".ini"));
}

void write_ini_file(const QString& file_name, const QString& section, const QString& key,
                    const QString& value) {
    QString failure;
    IniText ini = readIni(file_name);
    ini.setValue(section, key, value);
    QSaveFile file(file_name);
    if (!file.open(QIODevice::WriteOnly)) {
        failure = file.errorString();
    } else {
        // the file holds the password: its owner alone may read it
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        file.write(ini.text().toUtf8());
        if (!file.commit()) failure = file.errorString();
    }
    if (failure.isNull()) return;
    api::error(QStringLiteral("Не удалось записать изменения в файл настроек, сообщите системному "
                              "администратору об этой проблеме, скорее всего, проблему удастся "
                              "решить, разрешив запись в каталог программы.\rОписание ошибки: ") +
               failure);
    api::abortSilently();
}

QString read_ini_file(const QString& section, const QString& key) {
    return readIni(settings_file_name()).value(section, key);
}

bool state_connection(const db::Connection& connection) { return connection.isOpen(); }

void connect(db::Connection& connection, const QString& user, const QString& password,
             const QString& host, int port, const QString& database) {
    connect_error.clear();
    if (connection.isOpen()) connection.close();

    db::ConnectionProfile profile;
    profile.user = user;
    profile.password = password;
    profile.host = host;
    profile.port = port;
    profile.database = database;

    // The certificate and key of this attempt's login, in the configured folder; the folder
    // text is used as written (it is expected to end with a separator).
    profile.sslcert = inWorkingFolder(certificatePrefix() + user + QStringLiteral(".crt"));
    profile.sslkey = inWorkingFolder(certificatePrefix() + user + QStringLiteral(".key"));

    // The server proves who it is: its certificate is issued by the project's CA for the
    // host dialled and for serving (libpq checks both), and the password exchange is bound
    // to that TLS channel. Without the CA there is nothing to check the server against.
    const QString rootCert = root_certificate_file();
    if (!QFileInfo::exists(rootCert)) {
        connect_error = missing_root_certificate_message();
        return;
    }
    profile.sslmode = QStringLiteral("verify-full");
    profile.sslrootcert = rootCert;
    profile.channelBinding = QStringLiteral("require");

    try {
        connection.open(profile);
    } catch (const std::exception& e) {
        connect_error = QString::fromUtf8(e.what());
        if (isServerCertificateRefusal(connect_error))
            connect_error = QStringLiteral("Сервер %1 не подтвердил свою подлинность: его сертификат не выдан "
                                           "центром сертификации из root.crt, выдан другому узлу или не является "
                                           "сертификатом сервера. Соединение не установлено.\n")
                                .arg(host) +
                            connect_error;
    }
}

void disconnect(db::Connection& connection) { connection.close(); }

}  // namespace pg_connect
