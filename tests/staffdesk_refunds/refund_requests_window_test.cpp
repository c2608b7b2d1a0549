// The sheet "Заявления на возврат средств" of the staff workstation, loaded from its plug-in as
// the staff's login against the demo data, as the user works it: the sheet's tab clicked, the
// status list chosen with the keyboard, the grid's context menu and double click, the new
// request dialog filled field by field through its checks and its account look-up, the edit
// dialog's status changed; the printed form read back bookmark by bookmark, the export's
// workbook row by row. A request paid out moves the balance once through the ledger and the
// books reconcile. The session is rolled back at the end.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <iterator>
#include <memory>

#include "accounts/unit_add_refund_request.h"
#include "accounts/unit_refund_request.h"
#include "db/query.h"
#include "desktop.h"
#include "module_window_test.h"
#include "ooxml/package.h"
#include "recording_desktop.h"
#include "saved_files.h"
#include "scripted_messages.h"
#include "session.h"
#include "today.h"
#include "user_actions.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"

namespace {

QSet<QString> asSet(const QStringList& values) { return QSet<QString>(values.begin(), values.end()); }

class RefundRequestsWindowTest : public testsupport::ModuleWindowTest {
protected:
    // The demo's requests are of the autumn of 2024, the document lists' default period.
    RefundRequestsWindowTest() { api::setToday(QDate(2024, 11, 25)); }
    ~RefundRequestsWindowTest() override { api::setToday(QDate()); }

    void openRefunds() {
        openWindow(QStringLiteral("dorv"), QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
        QCoreApplication::processEvents();  // the workstation opens through the event loop
        auto& sheets = child<QTabWidget>(QStringLiteral("page_share"));
        QTabBar* bar = sheets.tabBar();
        const int index = sheets.indexOf(&child<QWidget>(QStringLiteral("tab_refund_request")));
        ASSERT_TRUE(sheets.isTabVisible(index)) << "the staff holds the right refund_request";
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(sheets.currentIndex(), index);
    }

    api::DbGrid& grid() { return child<api::DbGrid>(QStringLiteral("grid_refund_request")); }
    db::Query& list() { return child<db::Query>(QStringLiteral("z_refund_request")); }
    api::DbLookupCombo& statuses() { return child<api::DbLookupCombo>(QStringLiteral("db_request_status")); }

    QStringList listed(const char* field) {
        QStringList values;
        const int column = list().fieldIndex(QString::fromLatin1(field));
        for (int r = 0; r < list().recordCount(); ++r) values << list().fieldAt(r, column).asString();
        return values;
    }
    int rowOf(const QString& requestId) { return int(listed("x_request_id").indexOf(requestId)); }

    void chooseFromGridMenu(int row, const char* item) {
        testsupport::contextClick(grid(), grid().model()->index(row, 0));
        testsupport::choose(child<QMenu>(QStringLiteral("popup_refund_request")), QString::fromLatin1(item));
    }
    // The status list as the user moves in it with the keyboard.
    void pressInStatuses(Qt::Key key) {
        statuses().setFocus();
        QTest::keyClick(&statuses(), key);
        QCoreApplication::processEvents();
    }
    QString balance(const QString& account) {
        return scalar(QStringLiteral("select debt from public.calc_current_debt where account_id = ") + account);
    }
    static void typeInto(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClick(field, Qt::Key_Home);
        testsupport::type(*field, text);
    }
};

// Opening the sheet: the status list from the server with "Все статусы" (-999) first and
// chosen, every demo request listed, "№ счета" the search column; each status narrows the
// list to its requests, and the first entry lists them all again.
TEST_F(RefundRequestsWindowTest, TheStatusListStartsOnAllStatusesAndEachStatusNarrowsTheList) {
    openRefunds();
    auto& combo = statuses();
    QStringList items;
    for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
    EXPECT_EQ(items, (QStringList{QStringLiteral("Все статусы"), QStringLiteral("Новое"), QStringLiteral("На рассмотрении"),
                                  QStringLiteral("Отклонено"), QStringLiteral("Одобрено"), QStringLiteral("Выплачено")}));
    EXPECT_EQ(combo.keyValue().toInt(), -999);
    EXPECT_EQ(child<QLabel>(QStringLiteral("lbl_filter_refund_request")).text(), QStringLiteral("№ счета"));
    const QString all = scalar(QStringLiteral("select count(*) from lk.refund_request where request_date < '2025-01-01'"));
    EXPECT_EQ(QString::number(list().recordCount()), all);
    EXPECT_EQ(asSet(listed("x_status_name")).size(), 5) << "the demo has a request in every status";
    EXPECT_EQ(grid().model()->headerData(grid().columnOf(QStringLiteral("x_rco_doc")), Qt::Horizontal).toString(),
              QStringLiteral("Номер РКО"));

    pressInStatuses(Qt::Key_End);  // "Выплачено"
    EXPECT_EQ(combo.keyValue().toInt(), 5);
    EXPECT_EQ(asSet(listed("x_status_name")), QSet<QString>{QStringLiteral("Выплачено")});
    EXPECT_EQ(QString::number(list().recordCount()),
              scalar(QStringLiteral("select count(*) from lk.refund_request where status_id = 5 and request_date < '2025-01-01'")));
    for (const QString& rco : listed("x_rco_doc")) EXPECT_FALSE(rco.isEmpty()) << "a paid request shows its cash return";
    pressInStatuses(Qt::Key_Up);  // "Одобрено"
    EXPECT_EQ(asSet(listed("x_status_name")), QSet<QString>{QStringLiteral("Одобрено")});
    pressInStatuses(Qt::Key_Home);
    EXPECT_EQ(QString::number(list().recordCount()), all);

    // the search: "Установить" without a text is refused; "Снять" lists everything again
    click(QStringLiteral("btn_set_refund_request"));
    EXPECT_EQ(messages->lastText(), QStringLiteral("Не указан текст, по которому будет проводиться поиск"));
    EXPECT_EQ(messages->shown().last().icon, api::MessageIcon::Error);
    const QString account = listed("account_id").value(0);
    auto& box = child<QLineEdit>(QStringLiteral("ed_filter_refund_request"));
    typeInto(&box, account);
    click(QStringLiteral("btn_set_refund_request"));
    EXPECT_EQ(asSet(listed("account_id")), QSet<QString>{account});
    click(QStringLiteral("btn_clear_refund_request"));
    EXPECT_EQ(box.text(), QString());
    EXPECT_EQ(QString::number(list().recordCount()), all);
}

// The new request through its dialog, field by field: each "Создать" stops at the first
// failed check with its message (error icon) and the dialog stays open; the account look-up
// fills the pupil and the balance; the request the server then holds.
TEST_F(RefundRequestsWindowTest, ANewRequestPassesEveryCheckOfTheDialogInTurnAndIsEntered) {
    openRefunds();
    const QString account = scalar(QStringLiteral(
        "select account_id from public.calc_current_debt where debt >= 200 and account_id > 100000011 order by account_id limit 1"));
    ASSERT_FALSE(account.isEmpty());
    // typed into a field (by object name), then "Создать": the message, or none when it closes
    struct Step {
        const char* field;
        const char* text;
        const char* message;
    };
    const QString accountText = account;
    const Step steps[] = {
        {"ed_parent_phone", "", "Не заполнено поле \"Фамилия представителя\" "},
        {"ed_parent_last_name", "Тестова", "Не заполнено поле \"Имя представителя\" "},
        {"ed_parent_first_name", "Анна", "Не заполнено поле \"Отчество представителя\" "},
        {"ed_parent_middle_name", "Ильинична", "Не указан контактный телефон представителя\" "},
        {"ed_parent_phone", "+79120000000", "Не указана серия паспорта представителя или поле заполнено неверно\" "},
        {"ed_passp_ser", "450 ", "Не указана серия паспорта представителя или поле заполнено неверно\" "},
        {"ed_passp_ser", "4501 ", "Не указан номер паспорта представителя или поле заполнено неверно\" "},
        {"ed_passp_num", "12345", "Не указан номер паспорта представителя или поле заполнено неверно\" "},
        {"ed_passp_num", "123456", "Не указана организация выдавшая паспорт"},
        {"ed_passp_giveout_org", "ОВД района Северный", "Не указана дата выдачи паспорта либо формат даты введен с ошибкой "},
        {"ed_pasp_giveout_date", "31022015", "Не указана дата выдачи паспорта либо формат даты введен с ошибкой "},
        {"ed_pasp_giveout_date", "01062015", "Не указан № счета обучающегося либо указаное значение введено с ошибкой "},
        {"ed_account_id", "10000100", "Не указан № счета обучающегося либо указаное значение введено с ошибкой "},
        {"ed_account_id", nullptr, "Не указана дата получения последнего питания либо формат даты введен с ошибкой "},
        {"ed_last_date", "20112024", "Указан неверный БИК банка. Поле должно содержать не менее 9 знаков "},
        {"ed_bik", "04452522", "Указан неверный БИК банка. Поле должно содержать не менее 9 знаков "},
        {"ed_bik", "044525225", "Указан неверный номер счета. Поле должно содержать не менее 20 знаков "},
        {"ed_bank_account", "40817810099910004312 ", "Указан неверный номер счета. Поле должно содержать не менее 20 знаков "},
        {"ed_bank_account", "40817810099910004312", "Не указана причина для возврата средств "},
    };
    QStringList seen, expected, stillOpen;
    QString parallelSent, lookedUp, amountShown, createEnabled, amountRefused;
    testsupport::answerModal<api::Tfrm_add_refund_request>([&](api::Tfrm_add_refund_request& d) {
        EXPECT_EQ(d.ed_parent_phone->text(), QStringLiteral("+7"));
        EXPECT_EQ(d.db_reason->keyValue().toInt(), 1) << "the first reason is chosen";
        d.db_reason->setFocus();
        QTest::keyClick(d.db_reason, Qt::Key_Home);  // "Выберите причину"
        for (const Step& step : steps) {
            auto* field = d.findChild<QLineEdit*>(QString::fromLatin1(step.field));
            typeInto(field, step.text ? QString::fromUtf8(step.text) : accountText);
            messages->clear();
            QTest::mouseClick(d.btn_go, Qt::LeftButton);
            seen << messages->texts().join(u'|');
            expected << QString::fromUtf8(step.message);
            if (!d.isVisible()) stillOpen << QString::fromLatin1(step.field);
            if (!messages->shown().isEmpty() && messages->shown().last().icon != api::MessageIcon::Error)
                ADD_FAILURE() << step.field << ": not the error icon";
        }
        // the look-up: the pupil's block and the balance
        QTest::mouseClick(d.btn_find_pupil_info, Qt::LeftButton);
        lookedUp = QStringList{d.ed_pupil_last_name->text(), d.ed_pupil_first_name->text(), d.ed_org_name->text()}.join(u'|');
        amountShown = d.ed_amount->text();
        createEnabled = d.btn_go->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled");
        typeInto(d.ed_parallel, QString());
        d.db_reason->setFocus();
        QTest::keyClick(d.db_reason, Qt::Key_End);  // the last reason
        QTest::mouseClick(d.btn_copy_parent_fio, Qt::LeftButton);
        // an amount of eleven digits is refused last, in the dialog
        typeInto(d.ed_amount, QStringLiteral("12345678901"));
        messages->clear();
        QTest::mouseClick(d.btn_go, Qt::LeftButton);
        amountRefused = messages->texts().join(u'|');
        if (!d.isVisible()) stillOpen << QStringLiteral("ed_amount");
        typeInto(d.ed_amount, QStringLiteral("100,50"));
        messages->clear();
        QTest::mouseClick(d.btn_go, Qt::LeftButton);
        parallelSent = d.ed_parallel->text();
        EXPECT_FALSE(d.isVisible()) << messages->texts().join(u'|').toStdString();
    });
    chooseFromGridMenu(0, "N_refund_create");
    for (int i = 0; i < int(std::size(steps)); ++i) EXPECT_EQ(seen.value(i), expected.value(i)) << steps[i].field;
    EXPECT_EQ(stillOpen, QStringList()) << "the dialog closed before every check passed";
    EXPECT_EQ(amountRefused, QStringLiteral("Неверная сумма: «12345678901». Сумма — число от 0 до 9 999 999 999,99 с не более "
                                            "чем двумя знаками после запятой"));
    EXPECT_EQ(lookedUp, scalar(QStringLiteral("select last_name || '|' || first_name || '|' || "
                                              "(select name from public.ref_edu_org where org_id = edu_org) "
                                              "from public.calc_current_debt where account_id = ") + account));
    EXPECT_EQ(amountShown, QString(balance(account)).replace(u'.', u',')) << "the balance as the program shows money";
    EXPECT_EQ(createEnabled, QStringLiteral("enabled"));
    EXPECT_EQ(parallelSent, QStringLiteral("666"));
    // the look-up put the account's last day of meals over the one typed
    const QString lastMeal =
        scalar(QStringLiteral("select coalesce(last_date::text, '2024-11-20') from public.calc_current_debt where account_id = ") +
               account);
    EXPECT_EQ(scalar(QStringLiteral(
                  "select concat_ws('|', status_id, amount, parent_last_name, passport_ser, passport_giveout_date, last_date, "
                  "parallel, bank_bik, bank_account, bank_card_last_name, bank_card_middle_name, reason_id, parent_phone) "
                  "from lk.refund_request where account_id = %1 and parent_last_name = 'Тестова'").arg(account)).toStdString(),
              (QStringLiteral("1|100.50|Тестова|4501|2015-06-01|") + lastMeal + QStringLiteral("|666|044525225|40817810099910004312|Тестова|Ильинична|4|+79120000000"))
                  .toStdString());
}

// The look-up of the new-request dialog refuses an empty number, an unknown account and a
// balance that is below zero as a whole number of roubles (-1.00), not -0.40.
TEST_F(RefundRequestsWindowTest, TheAccountLookUpRefusesEmptyUnknownAndOverdrawnAccounts) {
    openRefunds();
    const QString account = scalar(QStringLiteral(
        "select account_id from public.calc_current_debt where debt < -2 order by account_id limit 1"));
    ASSERT_FALSE(account.isEmpty()) << "the demo has an account in debt";
    const auto payTo = [&](const QString& target) {  // a manual payment bringing the balance to target
        scalar(QStringLiteral("select dorv.doc_reg_payment_new(date '2024-03-01', 1, %1, null, (%2 - debt)::text) "
                              "from public.calc_current_debt where account_id = %1").arg(account, target));
        EXPECT_EQ(balance(account), target);
    };
    struct Case {
        const char* balance;  // null: the account field's text below is looked up as it is
        const char* typed;
        const char* message;
        bool createEnabled;
        const char* shown;  // the amount field: the balance as the program shows money
    };
    const Case cases[] = {
        {nullptr, "   ", "Отсутствует номер счета для считывания. Укажите номер счета учащегося и повторите попытку", true,
         nullptr},
        {nullptr, "999999999",
         "Номер счета не найден. Скорее всего номер счета введен с ошибкой. Попробуйте набрать номер счета учащегося снова "
         "и повторите попытку поиска", true, nullptr},
        {"-1.00", nullptr,
         "На указанном номере счета слишком мало средств для возврата. Текущий баланс счета -1,00 рублей", false, "-1,00"},
        {"-0.40", nullptr, "", true, "-0,40"},
        {"16350.50", nullptr, "", true, "16350,50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : c.balance);
        if (c.balance) payTo(QString::fromLatin1(c.balance));
        bool enabled = false;
        QString amount;
        testsupport::answerModal<api::Tfrm_add_refund_request>([&](api::Tfrm_add_refund_request& d) {
            typeInto(d.ed_account_id, c.typed ? QString::fromLatin1(c.typed) : account);
            messages->clear();
            QTest::mouseClick(d.btn_find_pupil_info, Qt::LeftButton);
            enabled = d.btn_go->isEnabled();
            amount = d.ed_amount->text();
            d.close();
        });
        chooseFromGridMenu(0, "N_refund_create");
        EXPECT_EQ(messages->texts().join(u'|'), QString::fromUtf8(c.message));
        EXPECT_EQ(enabled, c.createEnabled);
        if (c.shown) {
            EXPECT_EQ(amount, QString::fromLatin1(c.shown));
        }
    }
}

// An approved demo request opened by a double click: the dialog loads it; its status set to
// "Выплачено" pays it out through a posted cash return order, once, and the cursor stays on
// the request; the paid request is frozen: saving it again, leaving "Выплачено" or changing
// its bank details is refused and moves nothing.
TEST_F(RefundRequestsWindowTest, PayingARequestOutMovesTheBalanceOnceAndKeepsTheCursorOnIt) {
    openRefunds();
    const QString request = scalar(QStringLiteral("select min(request_id) from lk.refund_request where status_id = 4"));
    const QString account = scalar(QStringLiteral("select account_id from lk.refund_request where request_id = ") + request);
    const QString amount = scalar(QStringLiteral("select amount from lk.refund_request where request_id = ") + request);
    const double before = balance(account).toDouble();
    const QString entries = QStringLiteral("select count(*) from dorv.sys_entry where doc_class = 63 and account_id = ") + account;
    const QString entriesBefore = scalar(entries);

    // each save: the status chosen with the keyboard, the status and paid entries after it
    struct Save {
        Qt::Key key;
        const char* status;
        int paid;
        const char* message;
        const char* bankAccount;  // typed into the dialog when set
    };
    const char* frozen = "Заявление № %1 выплачено (РКО № ";
    const QString bankAccount = QStringLiteral("select bank_account from lk.refund_request where request_id = ") + request;
    const QString paidTo = scalar(bankAccount);
    const Save saves[] = {
        {Qt::Key_End, "Выплачено", 1, "", nullptr},                        // paid out
        {Qt::Key_End, "Выплачено", 1, frozen, nullptr},                    // saved again as paid: refused
        {Qt::Key_Home, "Выплачено", 1, frozen, nullptr},                   // back to "Новое": refused
        {Qt::Key_End, "Выплачено", 1, frozen, "40817810000000000001"},     // other bank details: refused
    };
    for (const Save& save : saves) {
        SCOPED_TRACE(save.status);
        const int row = rowOf(request);
        ASSERT_GE(row, 0) << "the request is listed";
        QString caption, loadedAmount;
        testsupport::answerModal<api::Tfrm_refund_request>([&](api::Tfrm_refund_request& d) {
            caption = d.windowTitle();
            loadedAmount = d.ed_amount->text();
            if (save.bankAccount) d.ed_bank_account->setText(QString::fromLatin1(save.bankAccount));
            d.db_status->setFocus();
            QTest::keyClick(d.db_status, save.key);
            QTest::mouseClick(d.btn_go, Qt::LeftButton);
        });
        messages->clear();
        testsupport::doubleClickCell(grid(), grid().model()->index(row, 0));
        EXPECT_EQ(caption, QStringLiteral("Редактирование заявления № %1 от %2")
                               .arg(request, list().field(QStringLiteral("x_request_date")).asString()));
        EXPECT_EQ(loadedAmount, QString(amount).replace(u'.', u',')) << "the amount as the program shows money";
        const QString said = messages->texts().join(u'|');
        if (*save.message) EXPECT_TRUE(said.startsWith(QString::fromUtf8(save.message).arg(request))) << said.toStdString();
        else EXPECT_EQ(said.toStdString(), "");
        EXPECT_EQ(list().field(QStringLiteral("x_request_id")).asString(), request) << "the cursor is on the request";
        EXPECT_EQ(list().field(QStringLiteral("x_status_name")).asString(), QString::fromUtf8(save.status));
        EXPECT_FALSE(list().field(QStringLiteral("x_rco_doc")).asString().isEmpty());
        EXPECT_EQ(scalar(entries).toInt(), entriesBefore.toInt() + save.paid);
        EXPECT_NEAR(balance(account).toDouble(), before - amount.toDouble(), 0.001);
        EXPECT_EQ(scalar(bankAccount), paidTo) << "the bank details the request was paid to";
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from admin.check_books()")), QStringLiteral("0"));
}

// "Печать заявления" of a paid demo request: the form saved and handed to the desktop with
// every bookmark filled from the request; a form without the bookmark "phone" says so and
// fills the rest.
TEST_F(RefundRequestsWindowTest, ThePrintedFormFillsEveryBookmarkAndNamesAMissingOne) {
    const auto desktop = std::make_shared<api::RecordingDesktop>();
    const auto previousDesktop = api::setDesktopService(desktop);
    openRefunds();
    const QString request = scalar(QStringLiteral("select min(request_id) from lk.refund_request where status_id = 5"));
    chooseFromGridMenu(rowOf(request), "N_refund_print");
    EXPECT_EQ(messages->texts(), QStringList());
    ASSERT_EQ(desktop->opened.size(), 1);
    const QString row = QStringLiteral(
        "select concat_ws('|', r.request_id, to_char(r.request_date, 'dd.mm.yyyy'), "
        "concat_ws(' ', r.parent_last_name, r.parent_first_name, r.parent_middle_name), r.passport_ser || ' ' || r.passport_num, "
        "r.passport_giveout_org, to_char(r.passport_giveout_date, 'dd.mm.yyyy'), "
        "concat_ws(' ', h.last_name, h.first_name, h.middle_name), r.org_name, r.parallel || ' ' || r.class, "
        "replace(to_char(r.amount, 'FM999999990.00'), '.', ','), rr.name, to_char(r.last_date, 'dd.mm.yyyy'), r.account_id, "
        "r.parent_phone, r.bank_bik, r.bank_account) "
        "from lk.refund_request r join public.human h on h.account_id = r.account_id "
        "join lk.refund_request_reason_ref rr on rr.reason_id = r.reason_id where r.request_id = ") + request;
    const QStringList names{QStringLiteral("request_id"), QStringLiteral("entry_date"), QStringLiteral("fio_parent"),
                            QStringLiteral("pasp_data"), QStringLiteral("pasp_org"), QStringLiteral("pasp_givout_date"),
                            QStringLiteral("child_fio"), QStringLiteral("org_name"), QStringLiteral("class_name"),
                            QStringLiteral("amount"), QStringLiteral("reason"), QStringLiteral("last_date"),
                            QStringLiteral("account_id"), QStringLiteral("phone"), QStringLiteral("bik"),
                            QStringLiteral("bank_account")};
    const QStringList values = scalar(row).split(u'|');
    const QMap<QString, QString> printed = testsupport::bookmarkTexts(desktop->opened[0]);
    EXPECT_EQ(printed.keys().size(), names.size());
    for (int i = 0; i < names.size(); ++i) EXPECT_EQ(printed.value(names[i]), values.value(i)) << names[i].toStdString();
    EXPECT_TRUE(printed.value(QStringLiteral("amount")).endsWith(QStringLiteral(",00")) ||
                printed.value(QStringLiteral("amount")).contains(u','));

    // the same form without the bookmark "phone", in another program folder
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("XLT")));
    const QString original = QDir(api::programDir()).filePath(QStringLiteral("XLT/refund_request_blank.docx"));
    ooxml::Package form = ooxml::Package::openFile(original.toStdString(), "not a package");
    QString xml = QString::fromStdString(form.read("word/document.xml"));
    xml.remove(QRegularExpression(QStringLiteral("<w:bookmarkStart w:id=\"\\d+\" w:name=\"phone\"/>")));
    form.write("word/document.xml", xml.toStdString());
    form.save(QDir(folder.path()).filePath(QStringLiteral("XLT/refund_request_blank.docx")).toStdString());
    const QString programDir = api::programDir();
    api::setProgramDir(folder.path());
    chooseFromGridMenu(rowOf(request), "N_refund_print");
    api::setProgramDir(programDir);
    api::setDesktopService(previousDesktop);
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Bookmark phone not found.")});
    ASSERT_EQ(desktop->opened.size(), 2);
    const QMap<QString, QString> second = testsupport::bookmarkTexts(desktop->opened[1]);
    EXPECT_FALSE(second.contains(QStringLiteral("phone")));
    EXPECT_EQ(second.value(QStringLiteral("bank_account")), values.value(15));
}

// The same print on a desktop without a word processor: the form is saved all the same, the
// box names it, and "Открыть папку" hands doc/ to the desktop.
TEST_F(RefundRequestsWindowTest, WithoutAWordProcessorThePrintedFormIsSavedAndItsFolderOffered) {
    const auto desktop = std::make_shared<api::RecordingDesktop>();
    desktop->typesWithoutApplication = {api::kWordDocumentMimeType};
    const auto previousDesktop = api::setDesktopService(desktop);
    openRefunds();
    const QString request = scalar(QStringLiteral("select min(request_id) from lk.refund_request where status_id = 5"));
    messages->answer(true);  // "Открыть папку"
    chooseFromGridMenu(rowOf(request), "N_refund_print");
    api::setDesktopService(previousDesktop);
    ASSERT_EQ(messages->shown().size(), 1) << messages->texts().join(u'\n').toStdString();
    const QString text = messages->lastText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("На компьютере не установлена программа для работы с документами Word")))
        << text.toStdString();
    const QString printed = QRegularExpression(QStringLiteral("Файл сохранен: (\\S+\\.docx)")).match(text).captured(1);
    ASSERT_FALSE(printed.isEmpty()) << text.toStdString();
    const QString doc = QDir(api::programDir()).filePath(QStringLiteral("doc"));
    EXPECT_EQ(QFileInfo(printed).absolutePath(), doc);
    EXPECT_EQ(testsupport::bookmarkTexts(printed).value(QStringLiteral("request_id")), request);
    EXPECT_EQ(desktop->opened, QStringList{doc});
    QFile::remove(printed);
}

// "Экспорт в Excel": the stored report 1336 over the period and the status chosen: every
// request with "Все статусы", only the paid ones with "Выплачено".
TEST_F(RefundRequestsWindowTest, TheExportListsTheRequestsOfThePeriodAndStatus) {
    const auto desktop = std::make_shared<api::RecordingDesktop>();
    const auto previousDesktop = api::setDesktopService(desktop);
    openRefunds();
    click(QStringLiteral("btn_refund_request_report"));
    pressInStatuses(Qt::Key_End);  // "Выплачено"
    click(QStringLiteral("btn_refund_request_report"));
    api::setDesktopService(previousDesktop);
    EXPECT_EQ(messages->texts(), QStringList());
    ASSERT_EQ(desktop->opened.size(), 2);

    const QStringList applicants = scalar(QStringLiteral(
        "select string_agg(concat_ws(' ', parent_last_name, parent_first_name, parent_middle_name), '|' order by request_id) "
        "from lk.refund_request where request_date < '2025-01-01'")).split(u'|');
    const QStringList paid = scalar(QStringLiteral(
        "select string_agg(concat_ws(' ', parent_last_name, parent_first_name, parent_middle_name), '|' order by request_id) "
        "from lk.refund_request where request_date < '2025-01-01' and status_id = 5")).split(u'|');
    const QString everything = testsupport::sheetRows(desktop->opened[0], "Data").join(u'\n');
    EXPECT_TRUE(everything.contains(QStringLiteral("Реестр заявлений на возврат денежных средств"))) << everything.toStdString();
    for (const QString& a : applicants) EXPECT_TRUE(everything.contains(a)) << a.toStdString();
    const QString onlyPaid = testsupport::sheetRows(desktop->opened[1], "Data").join(u'\n');
    for (const QString& a : applicants) EXPECT_EQ(onlyPaid.contains(a), paid.contains(a)) << a.toStdString();
    const QString parameters = testsupport::sheetRows(desktop->opened[1], "Parametrs").join(u'\n');
    EXPECT_TRUE(parameters.contains(QStringLiteral("01.01.2024 00:00:00"))) << parameters.toStdString();
}

}  // namespace
