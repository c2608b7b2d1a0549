// The pay lists of a month as the operator keeps them: the period without documents asks to
// create them, a double click opens a group's document, hours typed into its lines give the
// server's amounts (hours x the price on the document's date x the percentage), posting
// writes the ledger once ("Документ уже был проведен ранее." the second time), a posted list
// refuses edits, undo, delete refused while the list has lines, delete and restore of an
// empty one. The work is committed as in the program; the books reconcile at the end. A
// long pupil's name is shown whole in the lines.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "db/query.h"
#include "extraedu_window.h"
#include "test_cluster.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"

namespace extraedu_test {
namespace {

class AePayListWindowTest : public ExtraEduWindowTest {
protected:
    // Group "ТЕСТ ДО Музыка": 100 an hour from March 1st, 120 from March 15th; three pupils
    // since February with 50, 100 and 0 percent. Group "ТЕСТ ДО Пустая": nobody.
    void SetUp() override {
        prepareGroups();
        openAfterFixture();
        showPage(QStringLiteral("Ведомость оплаты"));
        child<QLineEdit>(QStringLiteral("ed_year")).setText(QStringLiteral("2030"));
        child<api::DbLookupCombo>(QStringLiteral("db_months")).setKeyValue(3);
        messages->answer(true);
        click(QStringLiteral("Button1"));
        EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Нет созданного документа за период. Создать документ ? ")});
        messages->clear();
    }

    void prepareGroups() {
        signInSchool(Work::Committed);
        accounts_ = pupils(3);
        ASSERT_EQ(accounts_.size(), 3);
        music_ = sql(QStringLiteral("select add_new_ae_group_v2('2030-01-10', 'ТЕСТ ДО Музыка', null)"));
        empty_ = sql(QStringLiteral("select add_new_ae_group_v2('2030-01-10', 'ТЕСТ ДО Пустая', null)"));
        sql(QStringLiteral("select update_ae_group_price(%1, '2030-03-01', 100), update_ae_group_price(%1, '2030-03-15', 120)")
                .arg(music_));
        const int percents[] = {50, 100, 0};
        for (int i = 0; i < 3; ++i)
            sql(QStringLiteral("select add_people_in_group('2030-02-01', %1, %2), update_ae_precent_pay(%2, %3)")
                    .arg(music_)
                    .arg(accounts_[i])
                    .arg(percents[i]));
    }

    void openDocumentOf(const QString& group) {
        const int row = rowOf("grid_ae_journal", "x_group_id", group);
        ASSERT_GE(row, 0);
        testsupport::doubleClickCell(grid("grid_ae_journal"), cell("grid_ae_journal", row, "x_ae_group_name"));
        settle();
        ASSERT_EQ(child<QTabWidget>(QStringLiteral("page_structure")).currentWidget()->objectName(),
                  QStringLiteral("tab_ae_document"));
    }
    QString docOf(const QString& group) {
        return sql(QStringLiteral("select doc_no from doc_ae_group_pay where group_id = %1 and year_id = 2030 and month_id = 3")
                       .arg(group));
    }
    QString status(const QString& group) {
        return sql(QStringLiteral("select status from doc_ae_group_pay where doc_no = %1").arg(docOf(group)));
    }
    void act(const char* item) {
        messages->clear();
        click(QStringLiteral("btn_change_status"));
        choose(QStringLiteral("popup_change_ae_status"), QString::fromLatin1(item));
        settle();
    }
    void typeHours(qint64 account, const QString& hours) {
        const int row = rowOf("grid_ae_pay_sp", "x_account_id", QString::number(account));
        ASSERT_GE(row, 0);
        testsupport::typeIntoCell(grid("grid_ae_pay_sp"), cell("grid_ae_pay_sp", row, "x_hours"), hours);
        post("nav_ae_pay_sp");
    }
    QString lines() {
        return sql(QStringLiteral("select string_agg(account_id || ':' || hours || 'x' || price::numeric(12, 2) || 'x' || percent || '%=' || ammount, ' ' "
                                  "order by account_id) from doc_ae_group_pay_sp where doc_no = %1")
                       .arg(docOf(music_)));
    }
    QString statusWords() { return child<QLabel>(QStringLiteral("lbl_status_ae_pay_sp")).text(); }

    QList<qint64> accounts_;
    QString music_, empty_;
};

TEST_F(AePayListWindowTest, HoursGiveTheServersAmountsAndPostingWritesTheLedgerOnce) {
    openDocumentOf(music_);
    EXPECT_EQ(child<QLabel>(QStringLiteral("lbl_doc_ae_num")).text(), docOf(music_));
    EXPECT_EQ(statusWords(), QStringLiteral("не проведен"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lbl_teacher")).text(), QStringLiteral("Преподаватель не указан"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lbl_ae_group_sp_count")).text(), QStringLiteral("Всего в группе: - 3"));

    typeHours(accounts_[0], QStringLiteral("8"));
    typeHours(accounts_[1], QStringLiteral("3"));
    typeHours(accounts_[2], QStringLiteral("5"));
    EXPECT_EQ(messages->texts(), QStringList{});
    // the price of the document's date (March 1st), not the one from the 15th
    EXPECT_EQ(lines(), QStringLiteral("%1:8x100.00x50%=400.00 %2:3x100.00x100%=300.00 %3:5x100.00x0%=0.00")
                           .arg(accounts_[0])
                           .arg(accounts_[1])
                           .arg(accounts_[2]));
    EXPECT_EQ(query("z_ae_pay_sp").field(QStringLiteral("x_account_id")).asInteger(), accounts_[2])
        << "the edited line current again";

    // hours that are not a whole number of at least zero change nothing
    for (const char* bad : {"-2", "пять", "2,5"}) {
        SCOPED_TRACE(bad);
        messages->clear();
        typeHours(accounts_[0], QString::fromUtf8(bad));
        EXPECT_EQ(messages->shown().size(), 1);
        cancelEdit("nav_ae_pay_sp");
    }
    EXPECT_EQ(lines().section(u' ', 0, 0), QStringLiteral("%1:8x100.00x50%=400.00").arg(accounts_[0]));

    act("N_post");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Документ проведен")});
    EXPECT_EQ(status(music_), QStringLiteral("4"));
    EXPECT_EQ(statusWords(), QStringLiteral("проведена"));
    EXPECT_EQ(child<api::DbLookupCombo>(QStringLiteral("db_list_ae_groups")).currentText(), QStringLiteral("ТЕСТ ДО Музыка"))
        << "the journal read again keeps the document's group in the list";
    const QString ledger = QStringLiteral("select coalesce(sum(ammount), 0) || '/' || count(*) from dorv.ledger_entry "
                                          "where doc_class = 71 and edu_org = 'school_001' and doc_no = %1")
                               .arg(docOf(music_));
    EXPECT_EQ(asStaff(ledger), QStringLiteral("-700.00/2"));
    act("N_post");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Документ уже был проведен ранее.")});
    EXPECT_EQ(asStaff(ledger), QStringLiteral("-700.00/2"));

    // a posted list refuses edits and the edit is cancelled
    messages->clear();
    typeHours(accounts_[0], QStringLiteral("9"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral(
                                     "Для редактирования документа его статус должен быть не проведенным. Документы со "
                                     "статусом \"проведен\" или \"удален\" нельзя редактировать")});
    EXPECT_FALSE(query("z_ae_pay_sp").isModified());
    EXPECT_EQ(lines().section(u' ', 0, 0), QStringLiteral("%1:8x100.00x50%=400.00").arg(accounts_[0]));

    act("N_undo");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Отмена проведения выполнена")});
    EXPECT_EQ(status(music_), QStringLiteral("0"));
    EXPECT_EQ(asStaff(ledger), QStringLiteral("0.00/4"));
    act("N_undo");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Статус документа уже был изменен ранее.")});
    act("N_delete");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral(
                                     "Невозможно удалить документ для не расформированной группы. Расформируйте группу и "
                                     "повторите попытку")});
    EXPECT_EQ(status(music_), QStringLiteral("0"));

    act("N_post");  // posted again: the books hold it once more
    EXPECT_EQ(asStaff(ledger), QStringLiteral("-700.00/6"));
    EXPECT_EQ(testsupport::unreconciledBooks(), QStringList{});
}

TEST_F(AePayListWindowTest, AnEmptyListIsNotPostedAndIsDeletedAndRestored) {
    openDocumentOf(empty_);
    EXPECT_EQ(child<QLabel>(QStringLiteral("lbl_ae_group_sp_count")).text(), QStringLiteral("Всего в группе: - 0"));
    act("N_post");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Невозможно провести пустой документ")});
    act("N_restore");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Документ уже был восстановлен ранее.")});
    act("N_delete");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Документ удален")});
    EXPECT_EQ(status(empty_), QStringLiteral("3"));
    EXPECT_EQ(statusWords(), QStringLiteral("удален"));
    act("N_delete");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Документ уже был удален ранее.")});

    // opened again from the journal: the document's own status
    showPage(QStringLiteral("Ведомость оплаты"));
    openDocumentOf(empty_);
    EXPECT_EQ(statusWords(), QStringLiteral("Удален"));
    act("N_undo");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Статус документа уже был изменен ранее.")});

    act("N_restore");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Документ восстановлен")});
    EXPECT_EQ(status(empty_), QStringLiteral("0"));
    EXPECT_EQ(statusWords(), QStringLiteral("не проведен"));
    EXPECT_EQ(child<api::DbLookupCombo>(QStringLiteral("db_list_ae_groups")).currentText(), QStringLiteral("ТЕСТ ДО Пустая"));
    EXPECT_EQ(testsupport::unreconciledBooks(), QStringList{});
}

TEST_F(AePayListWindowTest, AGroupFormedLaterGetsItsListAndALineIsReadAgainFromTheReferences) {
    // a group formed after the month's lists were made has none until "Обновить список групп"
    const QString late = sql(QStringLiteral("select add_new_ae_group_v2('2030-03-05', 'ТЕСТ ДО Поздняя', null)"));
    sql(QStringLiteral("select add_people_in_group('2030-03-05', %1, %2)").arg(late).arg(accounts_[0]));
    EXPECT_EQ(rowOf("grid_ae_journal", "x_group_id", late), -1);
    const int listed = query("z_ae_journal").recordCount();
    chooseOn("grid_ae_journal", 0, "popup_ae_journal", "N11");
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_EQ(query("z_ae_journal").recordCount(), listed + 1);
    EXPECT_GE(rowOf("grid_ae_journal", "x_group_id", late), 0);
    EXPECT_EQ(sql(QStringLiteral("select count(*) from doc_ae_group_pay where group_id = %1 and year_id = 2030 and month_id = 3")
                      .arg(late)),
              QStringLiteral("1"));
    chooseOn("grid_ae_journal", 0, "popup_ae_journal", "N11");  // again: no second list
    EXPECT_EQ(query("z_ae_journal").recordCount(), listed + 1);

    // a percentage changed in the card after the line was made: the line keeps the old one
    // until it is read again from the references, then the amount follows
    openDocumentOf(music_);
    typeHours(accounts_[0], QStringLiteral("8"));
    sql(QStringLiteral("select update_ae_precent_pay(%1, 25)").arg(accounts_[0]));
    EXPECT_EQ(lines().section(u' ', 0, 0), QStringLiteral("%1:8x100.00x50%=400.00").arg(accounts_[0]));
    const int row = rowOf("grid_ae_pay_sp", "x_account_id", QString::number(accounts_[0]));
    ASSERT_GE(row, 0);
    chooseOn("grid_ae_pay_sp", row, "popup_ae_pay_sp", "N_refresh_line");
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_EQ(lines().section(u' ', 0, 0), QStringLiteral("%1:8x100.00x25%=200.00").arg(accounts_[0]));
    EXPECT_EQ(query("z_ae_pay_sp").field(QStringLiteral("x_account_id")).asInteger(), accounts_[0])
        << "the line read again is current";

    // a posted list is not read again
    act("N_post");
    sql(QStringLiteral("select update_ae_precent_pay(%1, 100)").arg(accounts_[0]));
    messages->clear();
    chooseOn("grid_ae_pay_sp", rowOf("grid_ae_pay_sp", "x_account_id", QString::number(accounts_[0])), "popup_ae_pay_sp",
             "N_refresh_line");
    EXPECT_EQ(messages->shown().size(), 1);
    EXPECT_EQ(lines().section(u' ', 0, 0), QStringLiteral("%1:8x100.00x25%=200.00").arg(accounts_[0]));
    EXPECT_EQ(testsupport::unreconciledBooks(), QStringList{});
}

TEST_F(AePayListWindowTest, APeriodWithoutDocumentsAnsweredNoGoesBackToThePeriodReadBeforeAndANoteIsStored) {
    const int listed = query("z_ae_journal").recordCount();
    ASSERT_GT(listed, 0);
    child<api::DbLookupCombo>(QStringLiteral("db_months")).setKeyValue(7);
    messages->answer(false);
    click(QStringLiteral("Button1"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Нет созданного документа за период. Создать документ ? ")});
    EXPECT_EQ(child<api::DbLookupCombo>(QStringLiteral("db_months")).keyValue().toInt(), 3);
    EXPECT_EQ(query("z_ae_journal").recordCount(), listed);
    EXPECT_EQ(sql(QStringLiteral("select count(*) from doc_ae_group_pay where year_id = 2030 and month_id = 7")),
              QStringLiteral("0"));

    // "Записать": the memo becomes the note of the current document
    const int row = rowOf("grid_ae_journal", "x_group_id", music_);
    testsupport::clickCell(grid("grid_ae_journal"), cell("grid_ae_journal", row, "x_ae_group_name"));
    child<QPlainTextEdit>(QStringLiteral("memo_note")).setPlainText(QStringLiteral("Занятия по вторникам"));
    click(QStringLiteral("Button2"));
    EXPECT_EQ(sql(QStringLiteral("select note from doc_ae_group_pay where doc_no = %1").arg(docOf(music_))),
              QStringLiteral("Занятия по вторникам"));
    EXPECT_EQ(query("z_ae_journal").field(QStringLiteral("x_note")).asString(), QStringLiteral("Занятия по вторникам"));
}

// A pupil's full name longer than 32 characters is shown whole in the document's lines: the
// cell holds all of it and the column is as wide as its text. On the school's session, rolled
// back.
class AeDocumentLinesTest : public ExtraEduWindowTest {};

TEST_F(AeDocumentLinesTest, ALongNameIsShownWhole) {
    signInSchool(Work::RolledBack);
    const QString longest = sql(QStringLiteral(
        "select account_id || '|' || full_name from (select h.account_id, trim(h.last_name) || "
        "coalesce(' ' || nullif(trim(h.first_name), ''), '') || coalesce(' ' || nullif(trim(h.middle_name), ''), '') as full_name "
        "from public.human h join human_available a on a.account_id = h.account_id where a.attr = 0 and h.is_locked = 0) p "
        "order by length(full_name) desc, account_id limit 1"));
    const QString account = longest.section(u'|', 0, 0);
    const QString name = longest.section(u'|', 1);
    ASSERT_GT(name.size(), 32) << name.toStdString();
    const QString group = sql(QStringLiteral("select add_new_ae_group_v2('2030-01-10', 'ТЕСТ ДО Имена', null)"));
    sql(QStringLiteral("select update_ae_group_price(%1, '2030-03-01', 100), add_people_in_group('2030-02-01', %1, %2)")
            .arg(group, account));
    openAfterFixture();
    showPage(QStringLiteral("Ведомость оплаты"));
    child<QLineEdit>(QStringLiteral("ed_year")).setText(QStringLiteral("2030"));
    child<api::DbLookupCombo>(QStringLiteral("db_months")).setKeyValue(3);
    messages->answer(true);
    click(QStringLiteral("Button1"));
    const int document = rowOf("grid_ae_journal", "x_group_id", group);
    ASSERT_GE(document, 0);
    testsupport::doubleClickCell(grid("grid_ae_journal"), cell("grid_ae_journal", document, "x_ae_group_name"));
    settle();

    const int line = rowOf("grid_ae_pay_sp", "x_account_id", account);
    ASSERT_GE(line, 0);
    api::DbGrid& lines = grid("grid_ae_pay_sp");
    const QString shown = cell("grid_ae_pay_sp", line, "x_full_name").data().toString();
    EXPECT_EQ(shown, name);
    EXPECT_GE(lines.columnWidth(lines.columnOf(QStringLiteral("x_full_name"))), lines.fontMetrics().horizontalAdvance(shown));
}

// The documents page opened before the journal's page: it reads the journal of the working
// month itself and shows its first document, and its group list offers every group.
class AeDocumentsPageFirstTest : public AePayListWindowTest {
protected:
    void SetUp() override {
        prepareGroups();
        sql(QStringLiteral("select create_doc_ae_pay(3, 2030)"));
        openAfterFixture();
    }
};

TEST_F(AeDocumentsPageFirstTest, ShowsTheMonthsFirstDocumentAndOffersEveryGroup) {
    showPage(QStringLiteral("Документы"));
    const auto& groups = child<api::DbLookupCombo>(QStringLiteral("db_list_ae_groups"));
    QStringList names;
    for (int i = 0; i < groups.count(); ++i) names << groups.itemText(i);
    EXPECT_TRUE(names.contains(QStringLiteral("ТЕСТ ДО Музыка"))) << names.join(u'|').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("ТЕСТ ДО Пустая"))) << names.join(u'|').toStdString();
    const QString first = query("z_ae_journal").field(QStringLiteral("x_doc_no")).asString();
    EXPECT_EQ(child<QLabel>(QStringLiteral("lbl_doc_ae_num")).text(), first);
    EXPECT_EQ(query("z_ae_pay_sp").recordCount(),
              sql(QStringLiteral("select count(*) from doc_ae_group_pay_sp where doc_no = %1").arg(first)).toInt());

    // choosing the music group shows its three pupils
    testsupport::chooseInCombo(child<api::DbLookupCombo>(QStringLiteral("db_list_ae_groups")), QStringLiteral("ТЕСТ ДО Музыка"));
    settle();
    EXPECT_EQ(child<QLabel>(QStringLiteral("lbl_doc_ae_num")).text(), docOf(music_));
    EXPECT_EQ(query("z_ae_pay_sp").recordCount(), 3);
}

}  // namespace
}  // namespace extraedu_test
