/*
 * Builds the feedback view and writes a feedback's attachment to disk. The three status buttons
 * only set their own confirmed tag and accept, so the caller tells them apart by the tags and does
 * the work itself. The attachment button starts hidden and disabled until the caller enables it
 * and sets attach_id. btn_load_docClick reads the row for attach_id, cuts the stored name down to
 * a bare file name, checks the size against the shared limit, then saves into the program's doc
 * folder through QSaveFile and opens the file. Each refusal throws AppError and leaves the dialog
 * open.
 */
#include "accounts/unit_fedback_view.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include "app_error.h"
#include "db/query.h"
#include "dialog_tag.h"
#include "module_db.h"
#include "produced_file.h"
#include "registry.h"
#include "session.h"
#include "user_action.h"
#include "widgets/named.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_fedback_view);

namespace {

const ModuleDb database{QStringLiteral("feedback_dialogs"), QStringLiteral("dm_api")};
// This is one file-level value, so setAttachmentLimit changes it for every dialog and every later
// click. The default 20 * 1024 * 1024 is 20971520 bytes.
qint64 limit = 20 * 1024 * 1024;

}  // namespace

Tfrm_fedback_view::Tfrm_fedback_view(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_fedback_view"));
    setWindowTitle(QStringLiteral("Просмотр текста отзыва"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    memo_feedback_view = named<QPlainTextEdit>(QStringLiteral("memo_feedback_view"), this);
    memo_feedback_view->setReadOnly(true);
    btn_status_done = named<QPushButton>(QStringLiteral("btn_status_done"), QStringLiteral("Прочитано"), this);
    btn_status_new = named<QPushButton>(QStringLiteral("btn_status_new"), QStringLiteral("Не прочитано"), this);
    btn_print_feedback = named<QPushButton>(QStringLiteral("btn_print_feedback"), QStringLiteral("Печать"), this);
    btn_load_doc = named<QPushButton>(QStringLiteral("btn_load_doc"), QStringLiteral("Открыть вложение"), this);
    btn_load_doc->setEnabled(false);
    btn_load_doc->setVisible(false);
    // confirm is captured by value, so each lambda tags the button it was made for and not the
    // last one in the list.
    for (QPushButton* confirm : {btn_status_done, btn_status_new, btn_print_feedback})
        connectAction(confirm, &QPushButton::clicked, this, [this, confirm] {
            setTag(confirm, kTagConfirmed);
            accept();
        });
    connectAction(btn_load_doc, &QPushButton::clicked, this, &Tfrm_fedback_view::btn_load_docClick);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btn_status_done);
    buttons->addWidget(btn_status_new);
    buttons->addWidget(btn_print_feedback);
    buttons->addStretch(1);
    buttons->addWidget(btn_load_doc);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memo_feedback_view, 1);
    layout->addLayout(buttons);
    resize(560, 360);
}

qint64 Tfrm_fedback_view::attachmentLimit() { return limit; }
void Tfrm_fedback_view::setAttachmentLimit(qint64 bytes) { limit = bytes; }

void Tfrm_fedback_view::btn_load_docClick() {
    auto z_blob = database.statement(QStringLiteral("load_attach_doc"));
    z_blob->setObjectName(QStringLiteral("z_blob"));
    z_blob->param(QStringLiteral("id_feedback")).setInteger(attach_id);
    database.open(*z_blob);
    // No rows means there is no attachment with that id, and the refusal comes before anything
    // touches the disk.
    if (z_blob->recordCount() == 0)
        throw AppError(QStringLiteral("Вложение %1 не найдено на сервере.").arg(attach_id));
    // only the file's own name: a name with folders would write outside "doc"
    const QString stored = z_blob->field(QStringLiteral("filename")).asString();
    // Backslashes are turned into slashes first so that fileName strips Windows-style folders too:
    // "C:\temp\x.doc" becomes "C:/temp/x.doc" and then "x.doc".
    const QString name = QFileInfo(QString(stored).replace(u'\\', u'/')).fileName();
    // A stored name ending in a separator gives an empty name, and "." or ".." would name a folder
    // instead of a file inside doc.
    if (name.isEmpty() || name == QLatin1String("..") || name == QLatin1String("."))
        throw AppError(QStringLiteral("У вложения %1 нет имени файла.").arg(attach_id));
    const QByteArray bytes = z_blob->field(QStringLiteral("attach")).value().toByteArray();
    // The limit is checked before the folder is made. With 20971520 as the limit, a blob of
    // 20971521 bytes is refused and one of exactly 20971520 is written.
    if (bytes.size() > limit)
        throw AppError(QStringLiteral("Вложение %1 слишком велико (%2 байт, допустимо не более %3).")
                           .arg(name).arg(bytes.size()).arg(limit));
    QDir folder(programDir());
    // mkpath also succeeds when doc already exists. cd moves folder into doc so that filePath
    // joins the name inside it.
    if (!folder.mkpath(QStringLiteral("doc")) || !folder.cd(QStringLiteral("doc")))
        throw AppError(QStringLiteral("Не удалось создать папку ") + QDir(programDir()).filePath(QStringLiteral("doc")));
    const QString path = folder.filePath(name);
    // written beside and renamed when whole: a failure leaves no part of a file behind
    QSaveFile file(path);
    // A short write is refused as well as a failed open or commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AppError(QStringLiteral("Не удалось записать файл ") + path + QStringLiteral(": ") + file.errorString());
    showProducedFile(path);
    // The tag is set only after the file was written and handed to showProducedFile. The dialog is
    // not accepted, so it stays open.
    setTag(btn_load_doc, kTagConfirmed);
}

}  // namespace api
