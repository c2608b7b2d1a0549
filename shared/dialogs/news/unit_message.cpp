/*
 * Builds the news editor with the addressee, title, type and text fields and three buttons.
 * "Сохранить" validates through checkNews and tags itself, leaving the dialog open. "Опубликовать"
 * and "Снять с публикации" tag themselves and close. No button writes anything to the database.
 * The caller reads the tags and the fields once the editor is gone.
 */
#include "unit_message.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "abort.h"
#include "dialog_tag.h"
#include "messages.h"
#include "registry.h"
#include "user_action.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/named.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_message);

Tfrm_message::Tfrm_message(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_message"));
    setWindowTitle(QStringLiteral("frm_message"));
    db_list_schools = named<DbLookupCombo>(QStringLiteral("db_list_schools"), this);
    ed_title = named<QLineEdit>(QStringLiteral("ed_title"), this);
    db_ref_type_news = named<DbLookupCombo>(QStringLiteral("db_ref_type_news"), this);
    memo_text = named<QPlainTextEdit>(QStringLiteral("memo_text"), this);
    memo_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btn_save = named<QPushButton>(QStringLiteral("btn_save"), QStringLiteral("Сохранить"), this);
    btn_confirm = named<QPushButton>(QStringLiteral("btn_confirm"), QStringLiteral("Опубликовать"), this);
    btn_unconfirm = named<QPushButton>(QStringLiteral("btn_unconfirm"), QStringLiteral("Снять с публикации"), this);

    connectAction(btn_save, &QPushButton::clicked, this, &Tfrm_message::btn_saveClick);
    // Publish and withdraw share one handler. Each button tags only itself, so the caller can tell
    // which one ended the dialog. close() rather than accept() is used, so the dialog result says
    // nothing about which button ended it.
    for (QPushButton* button : {btn_confirm, btn_unconfirm})
        connectAction(button, &QPushButton::clicked, this, [this, button] {
            setTag(button, kTagConfirmed);
            close();
        });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Кому"), db_list_schools);
    form->addRow(QStringLiteral("Заголовок"), ed_title);
    form->addRow(QStringLiteral("Тип новости"), db_ref_type_news);
    form->addRow(QStringLiteral("Текст"), memo_text);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btn_save);
    buttons->addStretch();
    buttons->addWidget(btn_confirm);
    buttons->addWidget(btn_unconfirm);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttons);
    resize(620, 420);
}

// Only the first failing rule is reported, in this order: empty title, empty text, title too long,
// text too long.
bool Tfrm_message::checkNews() {
    // Both fields are trimmed, so a title or text of spaces alone counts as empty.
    const QString title = ed_title->text().trimmed();
    const QString text = memo_text->toPlainText().trimmed();
    QString refusal;
    if (title.isEmpty()) refusal = QStringLiteral("Не указан заголовок новости. ");
    else if (text.isEmpty()) refusal = QStringLiteral("Не указан текст новости. ");
    else if (title.size() > kTitleLimit)
        refusal = QStringLiteral("Заголовок новости длиннее %1 символов (%2). Сократите его.").arg(kTitleLimit).arg(title.size());
    else if (memo_text->toPlainText().size() > kTextLimit)
        refusal = QStringLiteral("Текст новости длиннее %1 символов (%2). Сократите его.")
                      .arg(kTextLimit)
                      .arg(memo_text->toPlainText().size());
    if (refusal.isEmpty()) return true;
    warning(refusal);
    return false;
}

void Tfrm_message::btn_saveClick() {
    // abortSilently is called on failure, before the tag is set, so btn_save is tagged only when
    // the checks pass.
    if (!checkNews()) abortSilently();
    setTag(btn_save, kTagConfirmed);
}

}  // namespace api
