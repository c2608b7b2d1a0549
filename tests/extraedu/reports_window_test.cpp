// The reports page of the extra-education window as the operator uses it: a report chosen in
// the list, "Построить отчет", its parameters typed into the dialog, and the workbook handed
// to the spreadsheet program. The month's pay lists (30), the balances of the accounts (31)
// and one account's detail of a month (32) are read back from the saved workbook and held
// against what the server keeps. The list is posted and committed as in the program; the
// books reconcile at the end.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "db/query.h"
#include "desktop.h"
#include "generic_dialogs/Paramedit.h"
#include "extraedu_window.h"
#include "recording_desktop.h"
#include "saved_files.h"
#include "test_cluster.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"

namespace extraedu_test {
namespace {

class AeReportsWindowTest : public ExtraEduWindowTest {
protected:
    // Group "ТЕСТ ДО Рисунок" at 150 an hour from March 1st 2030, two pupils at 100 and 50
    // percent; its March list holds 4 and 6 hours and is posted through the window.
    void SetUp() override {
        signInSchool(Work::Committed);
        accounts_ = pupils(2);
        ASSERT_EQ(accounts_.size(), 2);
        group_ = sql(QStringLiteral("select add_new_ae_group_v2('2030-01-10', 'ТЕСТ ДО Рисунок', null)"));
        sql(QStringLiteral("select update_ae_group_price(%1, '2030-03-01', 150)").arg(group_));
        const int percents[] = {100, 50};
        for (int i = 0; i < 2; ++i)
            sql(QStringLiteral("select add_people_in_group('2030-02-01', %1, %2), update_ae_precent_pay(%2, %3)")
                    .arg(group_)
                    .arg(accounts_[i])
                    .arg(percents[i]));
        openBalance_ = balanceOf(accounts_[0]);
        openAfterFixture();
        previousDesktop_ = api::setDesktopService(desktop);

        showPage(QStringLiteral("Ведомость оплаты"));
        child<QLineEdit>(QStringLiteral("ed_year")).setText(QStringLiteral("2030"));
        child<api::DbLookupCombo>(QStringLiteral("db_months")).setKeyValue(3);
        messages->answer(true);
        click(QStringLiteral("Button1"));
        const int row = rowOf("grid_ae_journal", "x_group_id", group_);
        ASSERT_GE(row, 0);
        testsupport::doubleClickCell(grid("grid_ae_journal"), cell("grid_ae_journal", row, "x_ae_group_name"));
        settle();
        const QString hours[] = {QStringLiteral("4"), QStringLiteral("6")};
        for (int i = 0; i < 2; ++i) {
            const int line = rowOf("grid_ae_pay_sp", "x_account_id", QString::number(accounts_[i]));
            ASSERT_GE(line, 0);
            testsupport::typeIntoCell(grid("grid_ae_pay_sp"), cell("grid_ae_pay_sp", line, "x_hours"), hours[i]);
            post("nav_ae_pay_sp");
        }
        click(QStringLiteral("btn_change_status"));
        choose(QStringLiteral("popup_change_ae_status"), QStringLiteral("N_post"));
        settle();
        messages->clear();
    }
    ~AeReportsWindowTest() override { api::setDesktopService(previousDesktop_); }

    QString balanceOf(qint64 account) {
        return sql(QStringLiteral("select coalesce((select debt from ae_balance where account_id = %1), 0)::numeric(12, 2)")
                       .arg(account));
    }
    // "Построить отчет" on the report's row, the dialog (when the report has parameters)
    // answered with `values`; the saved workbook's path.
    QString build(int reportId, const QStringList& values, QStringList* shown = nullptr) {
        showPage(QStringLiteral("Отчеты"));
        const int row = rowOf("grid_ae_report", "report_id", QString::number(reportId));
        if (row < 0) {
            ADD_FAILURE() << "report " << reportId << " is not listed";
            return {};
        }
        testsupport::clickCell(grid("grid_ae_report"), cell("grid_ae_report", row, "name"));
        if (!values.isEmpty())
            testsupport::answerModal<api::TParamEditForm>([values, shown](api::TParamEditForm& d) {
                for (int i = 0; i < values.size(); ++i) {
                    if (shown) *shown << d.cell(1, i);
                    d.setCell(1, i, values[i]);
                }
                QTest::mouseClick(d.OkButton, Qt::LeftButton);
            });
        const int before = int(desktop->opened.size());
        click(QStringLiteral("btn_run_report"));
        EXPECT_EQ(messages->texts(), QStringList{});
        if (desktop->opened.size() != before + 1) {
            ADD_FAILURE() << "no workbook handed to the spreadsheet program";
            return {};
        }
        return desktop->opened.last();
    }
    static QStringList rowsContaining(const QStringList& rows, const QString& text) {
        QStringList found;
        for (const QString& row : rows)
            if (row.contains(text)) found << row;
        return found;
    }

    std::shared_ptr<api::RecordingDesktop> desktop = std::make_shared<api::RecordingDesktop>();
    QList<qint64> accounts_;
    QString group_, openBalance_;

private:
    std::shared_ptr<api::DesktopService> previousDesktop_;
};

TEST_F(AeReportsWindowTest, TheMonthsPayListsShowEveryLineOfThePostedList) {
    QStringList shown;
    const QString path = build(30, {QStringLiteral("2030"), QStringLiteral("3")}, &shown);
    ASSERT_FALSE(path.isEmpty());
    // the dialog opened on the working month (the fixture's day, March 2030)
    EXPECT_EQ(shown, (QStringList{QStringLiteral("2030"), QStringLiteral("03")}));
    EXPECT_TRUE(testsupport::sheetRows(path, "Data").first().startsWith(QStringLiteral("Ведомости оплаты дополнительного образования")));
    // the title lines show the parameters' cells
    const QStringList parameters = testsupport::sheetRows(path, "Parametrs");
    EXPECT_TRUE(parameters.contains(QStringLiteral("Год|2030"))) << parameters.join(u'\n').toStdString();
    EXPECT_TRUE(parameters.contains(QStringLiteral("Месяц|3")));
    const QStringList lines = rowsContaining(testsupport::blockRows(path, QStringLiteral("Группа")), QStringLiteral("ТЕСТ ДО Рисунок"));
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    const QString amounts[] = {QStringLiteral("4|100|150|600"), QStringLiteral("6|50|150|450")};
    for (int i = 0; i < 2; ++i) {
        const QStringList line = rowsContaining(lines, QString::number(accounts_[i]));
        ASSERT_EQ(line.size(), 1);
        EXPECT_TRUE(line.first().contains(QStringLiteral("|проведен")) || line.first().contains(QStringLiteral("|Проведен")))
            << line.first().toStdString();
        EXPECT_TRUE(line.first().contains(u'|' + amounts[i] + u'|')) << line.first().toStdString();
    }
    EXPECT_EQ(testsupport::unreconciledBooks(), QStringList{});
}

TEST_F(AeReportsWindowTest, TheBalancesAndAnAccountsDetailAgreeWithTheLedger) {
    // 31 has no parameters: no dialog, every account of the school with its balance
    const QString balances = build(31, {});
    ASSERT_FALSE(balances.isEmpty());
    const QStringList rows = rowsContaining(testsupport::blockRows(balances, QStringLiteral("№ счета")),
                                            QString::number(accounts_[1]) + u'|');
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().section(u'|', 2, 2).toDouble(), balanceOf(accounts_[1]).toDouble()) << rows.first().toStdString();

    // 32: the month opens with the balance before it, charges the list and closes with the rest
    const QString detail = build(32, {QString::number(accounts_[0]), QStringLiteral("2030"), QStringLiteral("3")});
    ASSERT_FALSE(detail.isEmpty());
    const QStringList sheet = testsupport::sheetRows(detail, "Data");
    EXPECT_TRUE(testsupport::sheetRows(detail, "Parametrs").contains(QStringLiteral("Номер лицевого счета|%1").arg(accounts_[0])));
    const QStringList opening = rowsContaining(sheet, QStringLiteral("Входящий остаток"));
    const QStringList charge = rowsContaining(sheet, QStringLiteral("Оплата занятий: ТЕСТ ДО Рисунок"));
    const QStringList closing = rowsContaining(sheet, QStringLiteral("Исходящий остаток"));
    ASSERT_EQ(opening.size(), 1);
    ASSERT_EQ(charge.size(), 1);
    ASSERT_EQ(closing.size(), 1);
    EXPECT_EQ(opening.first().section(u'|', 5, 5).toDouble(), openBalance_.toDouble()) << opening.first().toStdString();
    EXPECT_EQ(charge.first().section(u'|', 4, 4).toDouble(), 600.0) << charge.first().toStdString();
    EXPECT_EQ(closing.first().section(u'|', 5, 5).toDouble(), balanceOf(accounts_[0]).toDouble());
    EXPECT_EQ(balanceOf(accounts_[0]).toDouble(), openBalance_.toDouble() - 600.0);
    EXPECT_EQ(testsupport::unreconciledBooks(), QStringList{});
}

}  // namespace
}  // namespace extraedu_test
