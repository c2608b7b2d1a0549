/*
 * Shows one news item as a bold, wrapped title over read-only text, with three buttons that each
 * close the dialog. "Ознакомлен" and "Список новостей" first set api::kTagConfirmed on their own
 * button, while "Закрыть" sets nothing. After the dialog closes, the choice can be told from the
 * two buttons' tags. Nothing here fills the title or the text.
 */
#include "unit_view_actual_news.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialog_tag.h"
#include "user_action.h"
#include "widgets/named.h"

Tfrm_show_actual_news::Tfrm_show_actual_news(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_show_actual_news"));
    // The close button is allowed; closing through it leaves both tags unset, the same as
    // "Закрыть".
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    lbl_title = api::named<QLabel>(QStringLiteral("lbl_title"), this);
    QFont bold = lbl_title->font();
    bold.setBold(true);
    lbl_title->setFont(bold);
    lbl_title->setWordWrap(true);
    memo_text_news = api::named<QPlainTextEdit>(QStringLiteral("memo_text_news"), this);
    memo_text_news->setReadOnly(true);
    memo_text_news->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btn_view = api::named<QPushButton>(QStringLiteral("btn_view"), QStringLiteral("Ознакомлен"), this);
    btn_close = api::named<QPushButton>(QStringLiteral("btn_close"), QStringLiteral("Закрыть"), this);
    btn_show_news = api::named<QPushButton>(QStringLiteral("btn_show_news"), QStringLiteral("Список новостей"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btn_show_news);
    buttons->addStretch();
    buttons->addWidget(btn_view);
    buttons->addWidget(btn_close);
    layout->addWidget(lbl_title);
    // Stretch factor 1 gives the text all the extra height, so the title and buttons keep their
    // size.
    layout->addWidget(memo_text_news, 1);
    layout->addLayout(buttons);
    resize(520, 360);
    api::connectAction(btn_view, &QPushButton::clicked, this, &Tfrm_show_actual_news::btn_viewClick);
    api::connectAction(btn_close, &QPushButton::clicked, this, &Tfrm_show_actual_news::btn_closeClick);
    api::connectAction(btn_show_news, &QPushButton::clicked, this, &Tfrm_show_actual_news::btn_show_newsClick);
}

void Tfrm_show_actual_news::btn_viewClick() {
    // The tag is set before close(), so it is already in place when the dialog is seen closing.
    api::setTag(btn_view, api::kTagConfirmed);
    close();
}

void Tfrm_show_actual_news::btn_closeClick() { close(); }

void Tfrm_show_actual_news::btn_show_newsClick() {
    api::setTag(btn_show_news, api::kTagConfirmed);
    close();
}
