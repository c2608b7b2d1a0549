/*
 * Parses one text file per area into catalogue entries and looks them up by name and login kind.
 * addArea walks the lines, gathering "-- @" tags and then statement text until a ";;" line, checks
 * each entry, and only after the whole file passes appends the entries to entries_ and their
 * indexes to areas_. entry searches just the indexes of the requested area, so equal names in
 * different areas never collide. textFor is used after lookup and splices the schema only into
 * entries marked spliced.
 */
#include "db/statement_catalogue.h"

#include <QRegularExpression>
#include <QSet>

#include "db/db_error.h"

namespace db {

namespace {

const QString kSchemaPlaceholder = QStringLiteral("{schema}");

[[noreturn]] void malformed(const QString& origin, int line, const QString& what) {
    throw DbError(QStringLiteral("Каталог запросов %1, строка %2: %3").arg(origin).arg(line).arg(what));
}

}  // namespace

bool isPlainIdentifier(const QString& name) {
    // Anchored at both ends, so one leading character plus up to 62 more gives the 63-character
    // limit; upper case, "-" and "." never match.
    static const QRegularExpression identifier(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    return identifier.match(name).hasMatch();
}

// Only these three exact names keep their own kind; any other name, including an empty one, maps
// to "school".
QString loginKind(const QString& user) {
    if (user == QLatin1String("dorv") || user == QLatin1String("dorv_technolog") || user == QLatin1String("admin"))
        return user;
    return QStringLiteral("school");  // a school's or a kindergarten's own login
}

QString CatalogueEntry::textFor(const QString& schema) const {
    // An entry that splices nothing accepts no schema at all, so a schema meant for a spliced
    // entry cannot be passed to the wrong one unnoticed.
    if (!spliced) {
        if (!schema.isEmpty())
            throw DbError(QStringLiteral("Запрос %1/%2 не подставляет схему").arg(area, name));
        return text;
    }
    if (schema.isEmpty())
        throw DbError(QStringLiteral("Запросу %1/%2 не указана схема").arg(area, name));
    // The identifier check runs before the text is built, so a name with quotes or spaces never
    // reaches the statement.
    if (!isPlainIdentifier(schema))
        throw DbError(QStringLiteral("Недопустимое имя схемы \"%1\"").arg(schema));
    QString sql = text;
    // Replaces every "{schema}" in the text, not just the first.
    sql.replace(kSchemaPlaceholder, schema);
    return sql;
}

void StatementCatalogue::addArea(const QString& area, const QString& text, const QString& origin) {
    // An area already read is kept as it is; a second file for the same area is ignored without
    // any error.
    if (areas_.contains(area)) return;
    QList<CatalogueEntry> parsed;
    CatalogueEntry current;
    QStringList body;
    bool inEntry = false;
    int lineNo = 0;
    const QStringList lines = text.split(u'\n');
    for (const QString& raw : lines) {
        ++lineNo;
        // Drops a trailing carriage return so files with CRLF line ends parse the same; ";;" must
        // then match exactly, with no spaces.
        const QString line = raw.endsWith(u'\r') ? raw.chopped(1) : raw;
        if (line == QLatin1String(";;")) {
            if (current.name.isEmpty()) malformed(origin, lineNo, QStringLiteral("запрос без имени"));
            if (current.kind != QLatin1String("open") && current.kind != QLatin1String("exec"))
                malformed(origin, lineNo, QStringLiteral("у запроса %1 нет вида (open или exec)").arg(current.name));
            if (body.isEmpty()) malformed(origin, lineNo, QStringLiteral("у запроса %1 нет текста").arg(current.name));
            // The @schema tag and the text must agree: "spliced" without "{schema}" in the body,
            // or "{schema}" under "none", is refused.
            if (current.spliced != body.join(u'\n').contains(kSchemaPlaceholder))
                malformed(origin, lineNo, QStringLiteral("запрос %1: {schema} и @schema расходятся").arg(current.name));
            current.area = area;
            current.text = body.join(u'\n');
            parsed << current;
            // Reset so the next entry cannot inherit tags from this one.
            current = CatalogueEntry{};
            body.clear();
            inEntry = false;
            continue;
        }
        // Tags count only before the first body line; after that a "-- @" line is kept as
        // statement text.
        if (line.startsWith(QLatin1String("-- @")) && body.isEmpty()) {
            inEntry = true;
            // For "-- @kind open", section 1 is "@kind", and mid(1) drops the "@", giving tag
            // "kind" and value "open".
            const QString tag = line.section(u' ', 1, 1).mid(1);
            const QString value = line.section(u' ', 2).trimmed();
            if (tag == QLatin1String("name")) current.name = value;
            else if (tag == QLatin1String("login")) current.login = value;
            else if (tag == QLatin1String("kind")) current.kind = value;
            else if (tag == QLatin1String("schema")) current.spliced = value == QLatin1String("spliced");
            else if (tag == QLatin1String("derived")) current.derived = value == QLatin1String("yes");
            else if (tag == QLatin1String("params")) {
                // "none" leaves the parameter list empty and goes on to the next line.
                if (value == QLatin1String("none")) continue;
                for (const QString& p : value.split(u',', Qt::SkipEmptyParts)) {
                    const QString t = p.trimmed();
                    // "corpus_id:int" gives ("corpus_id", "int"); a piece without a colon gets an
                    // empty type.
                    current.params << qMakePair(t.section(u':', 0, 0), t.section(u':', 1));
                }
            } else {
                malformed(origin, lineNo, QStringLiteral("неизвестная метка @%1").arg(tag));
            }
            continue;
        }
        // Between entries only blank lines are allowed; any other text outside a tag block is an
        // error.
        if (!inEntry) {
            if (line.trimmed().isEmpty()) continue;
            malformed(origin, lineNo, QStringLiteral("текст вне запроса"));
        }
        // Blank lines between the tags and the statement are skipped; blank lines inside the
        // statement are kept.
        if (body.isEmpty() && line.isEmpty()) continue;
        body << line;
    }
    if (inEntry) malformed(origin, lineNo, QStringLiteral("запрос %1 не закрыт строкой ;;").arg(current.name));

    // Duplicates are keyed on name plus login, so one name may appear once per login.
    QSet<QString> seen;
    for (const CatalogueEntry& e : parsed) {
        const QString key = e.name + u'\n' + e.login;
        if (seen.contains(key)) malformed(origin, 0, QStringLiteral("запрос %1 записан дважды").arg(e.name));
        seen.insert(key);
    }
    // Nothing reaches areas_ or entries_ before this point, so a file that throws leaves the
    // catalogue as it was.
    QList<int>& indexes = areas_[area];
    for (CatalogueEntry& e : parsed) {
        indexes << int(entries_.size());
        entries_ << std::move(e);
    }
}

const CatalogueEntry& StatementCatalogue::entry(const QString& area, const QString& name,
                                                const QString& loginKind) const {
    const auto found = areas_.constFind(area);
    if (found == areas_.cend())
        throw DbError(QStringLiteral("Нет каталога запросов \"%1\"").arg(area));
    const CatalogueEntry* exact = nullptr;
    QList<const CatalogueEntry*> variants;
    const QString prefix = name + u'#';
    for (int i : *found) {
        const CatalogueEntry& e = entries_.at(i);
        if (e.name == name) {
            // The first entry of that name is taken; a later one whose login matches the kind
            // replaces it.
            if (!exact || e.login == loginKind) exact = &e;
        } else if (e.name.startsWith(prefix) && (e.login == loginKind || e.login == QLatin1String("any"))) {
            variants << &e;
        }
    }
    // An exact name always wins over "#n" variants.
    if (exact) return *exact;
    if (variants.size() == 1) return *variants.first();
    if (variants.isEmpty())
        throw DbError(QStringLiteral("В каталоге \"%1\" нет запроса %2 для входа %3").arg(area, name, loginKind));
    throw DbError(QStringLiteral("В каталоге \"%1\" несколько запросов %2 для входа %3").arg(area, name, loginKind));
}

}  // namespace db
