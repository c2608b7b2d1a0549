// The page "Состав групп" as the operator uses it: groups created with and without a
// teacher through the single input dialog, edited, refused dissolving while they have
// members and dissolved after "Отчислить всех"; pupils enrolled through the class dialog
// (ticked by a double click) and taken out; the members of dates before, between and after;
// the percentages and the prices pages storing what is typed; the pages' dates read once
// typed whole. Everything on the school's session, rolled back.

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "db/query.h"
#include "desktop.h"
#include "extraedu/Unit_people_out_class.h"
#include "extraedu/unit_add_to_ae_group.h"
#include "recording_desktop.h"
#include "extraedu_window.h"
#include "generic_dialogs/Unit_single_dialog.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"
#include "list_reads.h"
#include "server_traffic.h"

namespace extraedu_test {
namespace {

using testsupport::answerModal;

// Fixture for the "Состав групп" page. Its helpers work the window only through its dialogs, menus
// and navigators, then check the result in the grids' queries or by SQL on the same session.
class AeGroupsWindowTest : public ExtraEduWindowTest {
protected:
    // "Создать группу" answered with the name and the teacher (0: none).
    void createGroup(const QString& name, qint64 teacher) {
        // The answer is registered before the menu item that opens the dialog is chosen, so the
        // handler is ready when the modal dialog appears; it types the name, sets a teacher only
        // when the key is nonzero, and presses btn_go.
        answerModal<api::Tfrm_single_input_dialog>([name, teacher](api::Tfrm_single_input_dialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Создание новой группы"));
            // A new group starts with no teacher, so createGroup(name, 0) leaves the teacher
            // empty; the first test checks this as a null full_name.
            EXPECT_EQ(d.db_teachers->currentIndex(), -1) << "no teacher chosen at first";
            d.ed_name->setText(name);
            if (teacher) d.db_teachers->setKeyValue(teacher);
            testsupport::click(d, QStringLiteral("btn_go"));
        });
        // The menu opens on row 0 when the list has groups and on the empty grid (row -1) when it
        // has none, because chooseOn reads a negative row as the empty grid.
        chooseOn("grid_groups", query("z_groups").recordCount() ? 0 : -1, "PopupMenu1", "N1");
    }
    // The row of the group in grid_groups' query on the current entry_date, or -1; the tests use
    // -1 to show a group is absent or dissolved.
    int group(const QString& name) { return rowOf("grid_groups", "name", name); }
    // Read from ref_ae_group itself rather than the grid, so the id is the stored one.
    QString groupId(const QString& name) {
        return sql(QStringLiteral("select group_id from ref_ae_group where name = '%1'").arg(name));
    }
    // Enrols the first pupil of the first class through "Зачислить ученика из классного
    // состава" (or the members navigator's "+"); returns the account.
    QString enrolFirstOfClass(const QString& groupName, bool byNavigator = false) {
        // Filled by the dialog handler below and returned; it stays empty when the handler stops
        // early.
        QString account;
        answerModal<api::Tfrm_add_to_group>([&account](api::Tfrm_add_to_group& d) {
            // Waits up to 50 event-loop passes for the class list to open before reading it.
            for (int i = 0; i < 50 && !d.z_struct->isOpen(); ++i) QCoreApplication::processEvents();
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Добавление учащихся в группу"));
            // A failed ASSERT returns only from the lambda: btn_go is not pressed and the account
            // stays empty, which the second test then catches.
            ASSERT_GT(d.z_struct->recordCount(), 0);
            // A double click on column 1 of row 0 ticks the pupil; the tick is then seen as ch =
            // 1, and field 0 of that row is the account.
            testsupport::doubleClickCell(*d.grid_struct, d.grid_struct->model()->index(0, 1));
            EXPECT_EQ(d.z_struct->fieldAt(0, d.z_struct->fieldIndex(QStringLiteral("ch"))).asInteger(), 1);
            account = d.z_struct->fieldAt(0, 0).asString();
            testsupport::click(d, QStringLiteral("btn_go"));
        });
        // Both paths open the same dialog. nav_insert is the navigator's "+"; the menu path opens
        // PopupMenu2 on row 0, or on the empty grid when the group has no members.
        if (byNavigator)
            testsupport::click(child<QWidget>(QStringLiteral("nav_list_students")), QStringLiteral("nav_insert"));
        else
            chooseOn("grid_list_students", query("z_list_students").recordCount() ? 0 : -1, "PopupMenu2", "N2");
        // The group must still be listed after the enrolment.
        EXPECT_GE(group(groupName), 0);
        return account;
    }
    // Members of the current group on the current entry_date, counted from the list query rather
    // than from the label.
    int members() { return query("z_list_students").recordCount(); }
};

TEST_F(AeGroupsWindowTest, GroupsAreCreatedWithAndWithoutATeacherEditedAndDissolvedOnlyWhenEmpty) {
    // The session is signed in first, so the teacher added by SQL exists before openAfterFixture
    // reads the window's lists; everything is rolled back afterwards.
    signInSchool(Work::RolledBack);
    // add_teacher returns the new teacher's id. That id is the key set in db_teachers and the
    // value expected in ref_ae_group.id_teacher.
    const qint64 teacher = sql(QStringLiteral("select add_teacher('ТЕСТ ДО Петрова Анна Ивановна')")).toLongLong();
    openAfterFixture();
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Платные дополнительные образовательные услуги"));
    QStringList captions;
    auto& pages = child<QTabWidget>(QStringLiteral("page_structure"));
    // The captions are collected in tab order, and the comparison below depends on that order.
    for (int i = 0; i < pages.count(); ++i) captions << pages.tabText(i);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Состав групп"), QStringLiteral("Ведомость оплаты"),
                                     QStringLiteral("Педагогический состав"), QStringLiteral("Документы"),
                                     QStringLiteral("Платежи"), QStringLiteral("Ученический состав"),
                                     QStringLiteral("Справочник цен"), QStringLiteral("Отчеты")}));
    EXPECT_EQ(child<QDateEdit>(QStringLiteral("entry_date")).date(), kDay);

    // The second call finds at least one group, so its menu opens on row 0 and not on the empty
    // grid.
    createGroup(QStringLiteral("ТЕСТ ДО Шахматы"), teacher);
    createGroup(QStringLiteral("ТЕСТ ДО Лепка"), 0);
    db::Query& groups = query("z_groups");
    ASSERT_GE(group(QStringLiteral("ТЕСТ ДО Шахматы")), 0);
    ASSERT_GE(group(QStringLiteral("ТЕСТ ДО Лепка")), 0);
    // z_groups carries the teacher's full_name with each group; for the group made without a
    // teacher it is null.
    EXPECT_EQ(groups.fieldAt(group(QStringLiteral("ТЕСТ ДО Шахматы")), groups.fieldIndex(QStringLiteral("full_name"))).asString(),
              QStringLiteral("ТЕСТ ДО Петрова Анна Ивановна"));
    EXPECT_TRUE(groups.fieldAt(group(QStringLiteral("ТЕСТ ДО Лепка")), groups.fieldIndex(QStringLiteral("full_name"))).isNull());
    EXPECT_EQ(messages->texts(), QStringList{});

    // edited: the teacher given, the name changed, the same group still current
    answerModal<api::Tfrm_single_input_dialog>([teacher](api::Tfrm_single_input_dialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Редактирование группы"));
        EXPECT_EQ(d.ed_name->text(), QStringLiteral("ТЕСТ ДО Лепка"));
        d.ed_name->setText(QStringLiteral("ТЕСТ ДО Лепка из глины"));
        d.db_teachers->setKeyValue(teacher);
        testsupport::click(d, QStringLiteral("btn_go"));
    });
    // N14, opened on the Лепка row, brings up the edit dialog already filled with that group's
    // name, as the handler checks.
    chooseOn("grid_groups", group(QStringLiteral("ТЕСТ ДО Лепка")), "PopupMenu1", "N14");
    EXPECT_EQ(sql(QStringLiteral("select name || '/' || id_teacher from ref_ae_group where group_id = %1")
                      .arg(groupId(QStringLiteral("ТЕСТ ДО Лепка из глины")))),
              QStringLiteral("ТЕСТ ДО Лепка из глины/%1").arg(teacher));
    // The current record after the edit is the renamed group, so the list was read again and the
    // position kept.
    EXPECT_EQ(groups.field(QStringLiteral("name")).asString(), QStringLiteral("ТЕСТ ДО Лепка из глины"));

    // a member: dissolving is refused, "Отчислить всех" empties the group, then it dissolves
    const QString account = enrolFirstOfClass(QStringLiteral("ТЕСТ ДО Лепка из глины"));
    ASSERT_EQ(members(), 1);
    EXPECT_EQ(query("z_list_students").field(QStringLiteral("account_id")).asString(), account);
    EXPECT_EQ(child<QLabel>(QStringLiteral("lbl_group_sp")).text(), QStringLiteral("Всего в группе - 1"));
    // N7 on a group with one member is refused with the message below, and the group stays listed.
    chooseOn("grid_groups", group(QStringLiteral("ТЕСТ ДО Лепка из глины")), "PopupMenu1", "N7");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral(
                                     "В группе присутствуют ученики. Прежде чем расформировать группу необходимо "
                                     "отчислить всех учеников из этой группы.")});
    EXPECT_GE(group(QStringLiteral("ТЕСТ ДО Лепка из глины")), 0);
    messages->clear();
    // The next confirmation is answered yes in advance; clear() drops the texts recorded so far,
    // so the next check sees only new ones.
    messages->answer(true);
    // N6 asks for confirmation, then takes every member out; the count drops from 1 to 0.
    chooseOn("grid_list_students", 0, "PopupMenu2", "N6");
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Вы действительно хотите отчислить всех учеников из группы ?")});
    EXPECT_EQ(members(), 0);
    messages->clear();
    messages->answer(true);
    // On the empty list N6 shows a notice. The answer is set again and only the last text is
    // checked, so this holds whether or not a question comes first.
    chooseOn("grid_list_students", -1, "PopupMenu2", "N6");
    EXPECT_EQ(messages->lastText(), QStringLiteral("В группе нет учащихся"));
    messages->clear();
    // The id is read before dissolving, so the balance check below can still find the group's
    // node.
    const QString dissolved = groupId(QStringLiteral("ТЕСТ ДО Лепка из глины"));
    chooseOn("grid_groups", group(QStringLiteral("ТЕСТ ДО Лепка из глины")), "PopupMenu1", "N7");
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_EQ(group(QStringLiteral("ТЕСТ ДО Лепка из глины")), -1);
    // After dissolving, the group's node balance on kDay is expected to be zero.
    EXPECT_EQ(sql(QStringLiteral("select get_node_saldo(node_id, '2030-03-11', 0) from sys_matrix where view = 5 and "
                                 "group_id = %1")
                      .arg(dissolved)),
              QStringLiteral("0"));
}

TEST_F(AeGroupsWindowTest, MembersOfDatesBeforeBetweenAndAfterTheirStayAndTheGroupStaysChosen) {
    signInSchool(Work::RolledBack);
    // The group opens on 2030-01-10 by SQL before the window opens, so it is already listed on
    // kDay.
    sql(QStringLiteral("select add_new_ae_group_v2('2030-01-10', 'ТЕСТ ДО Хор', null)"));
    openAfterFixture();
    // A click on its name makes this group current, so the members list belongs to it.
    testsupport::clickCell(grid("grid_groups"), cell("grid_groups", group(QStringLiteral("ТЕСТ ДО Хор")), "name"));
    // the members navigator's "+" and "−" do what the list's menu does
    const QString account = enrolFirstOfClass(QStringLiteral("ТЕСТ ДО Хор"), true);  // joins on the 11th of March
    ASSERT_FALSE(account.isEmpty());
    // Moving to 20 April keeps the group current, as checked next; nav_delete then records the
    // leaving on that date.
    setDate("entry_date", QDate(2030, 4, 20));
    ASSERT_EQ(query("z_groups").field(QStringLiteral("name")).asString(), QStringLiteral("ТЕСТ ДО Хор"));
    ASSERT_EQ(members(), 1);
    testsupport::clickCell(grid("grid_list_students"), cell("grid_list_students", 0, "account_id"));
    testsupport::click(child<QWidget>(QStringLiteral("nav_list_students")), QStringLiteral("nav_delete"));  // leaves on the 20th of April
    EXPECT_EQ(members(), 0);
    EXPECT_EQ(messages->texts(), QStringList{});

    // Joined 11 March, left 20 April: 10 March gives 0, the joining day 11 March counts (1), 19
    // April still 1, the leaving day 20 April already 0, and 1 June 0.
    const struct {
        QDate day;
        int members;
    } cases[] = {{QDate(2030, 3, 10), 0}, {QDate(2030, 3, 11), 1}, {QDate(2030, 4, 1), 1},
                 {QDate(2030, 4, 19), 1}, {QDate(2030, 4, 20), 0}, {QDate(2030, 6, 1), 0}};
    for (const auto& c : cases) {
        // Failures in the loop are labelled with the date being checked.
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        setDate("entry_date", c.day);
        // On every date the same group stays current.
        EXPECT_EQ(query("z_groups").field(QStringLiteral("name")).asString(), QStringLiteral("ТЕСТ ДО Хор"));
        EXPECT_EQ(members(), c.members);
        EXPECT_EQ(child<QLabel>(QStringLiteral("lbl_group_sp")).text(),
                  QStringLiteral("Всего в группе - %1").arg(c.members));
    }

    // before the group opened it is not in the list; a pupil cannot leave before joining
    setDate("entry_date", QDate(2030, 1, 9));
    // 9 January is before the group's opening on 10 January, so it is not listed at all.
    EXPECT_EQ(group(QStringLiteral("ТЕСТ ДО Хор")), -1);
    setDate("entry_date", QDate(2030, 4, 1));
    testsupport::clickCell(grid("grid_groups"), cell("grid_groups", group(QStringLiteral("ТЕСТ ДО Хор")), "name"));
    ASSERT_EQ(members(), 1);
    // On 1 April the pupil is a member again; N5 would record a leaving on 1 April, before the 20
    // April record, and the count must stay 1.
    chooseOn("grid_list_students", 0, "PopupMenu2", "N5");
    ASSERT_FALSE(messages->texts().isEmpty()) << "leaving before the later record is refused";
    EXPECT_EQ(members(), 1);
}

// A date typed digit by digit into a page's date field passes through dates nobody meant
// (20.03.2030 after its first two digits): nothing is sent and nothing shown until Enter,
// then the page's list is read once.
TEST_F(AeGroupsWindowTest, ADateIsReadOnceWhenTypedWhole) {
    // open() signs in rolled back and opens the window on kDay.
    open();
    // Each page's caption, its date field and the query its list reads.
    const struct {
        const char* page;
        const char* field;
        const char* list;
    } pages[] = {{"Состав групп", "entry_date", "z_groups"},
                 {"Ученический состав", "pay_precent_entry_date", "z_precent_pay"},
                 {"Справочник цен", "group_price_entry_date", "z_group_price"}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.field);
        showPage(QString::fromUtf8(p.page));
        messages->clear();
        auto& field = child<QDateEdit>(QString::fromLatin1(p.field));
        // Each page's own date field starts on kDay.
        ASSERT_EQ(field.date(), kDay);
        // Both counters are created after the page is shown, so they measure only the typing and
        // the Enter.
        testsupport::ListReads reads(query(p.list));
        testsupport::ServerTraffic traffic(connection());
        testsupport::tabInto(field);
        // The digits go in one at a time with a settle after each, so any queued read would run
        // and be counted; after "20" the field can already hold 20.03.2030.
        for (QChar digit : QStringLiteral("20042030")) {
            testsupport::typeDigits(field, QString(digit));
            settle();
            EXPECT_EQ(reads.count(), 0) << "the list read while typing";
        }
        // Not one byte may reach the server while typing.
        EXPECT_EQ(traffic.bytes(), 0) << "something was sent while typing";
        EXPECT_EQ(messages->texts(), QStringList{});
        // Enter ends the entry: the field holds 20.04.2030 and the list has been read exactly
        // once.
        QTest::keyClick(&field, Qt::Key_Return);
        settle();
        EXPECT_EQ(field.date(), QDate(2030, 4, 20));
        EXPECT_EQ(reads.count(), 1) << "the list is read once";
        EXPECT_EQ(messages->texts(), QStringList{});
    }
}

TEST_F(AeGroupsWindowTest, PercentagesAreStoredAsWholeNumbersAndPricesOnTheirDates) {
    signInSchool(Work::RolledBack);
    // add_new_ae_group_v2 returns the group's id, used as group_id in the prices grid and in the
    // SQL below.
    const QString groupNo = sql(QStringLiteral("select add_new_ae_group_v2('2030-01-10', 'ТЕСТ ДО Рисунок', null)"));
    // QList::value(0) gives 0 when no pupil came back; the rowOf assertion below then stops the
    // test.
    const qint64 pupil = pupils(1).value(0);
    openAfterFixture();

    showPage(QStringLiteral("Ученический состав"));
    api::DbGrid& percents = grid("grid_precent_pay");
    const struct {
        const char* typed;
        const char* stored;  // nullptr: refused with a message
    } percentCases[] = {{"0", "0"}, {"50", "50"}, {"100", "100"}, {"12,6", "13"}, {"12.4", "12"},
                        {"101", nullptr}, {"-1", nullptr}, {"много", nullptr}};
    for (const auto& c : percentCases) {
        SCOPED_TRACE(c.typed);
        messages->clear();
        // Read before each case, so a refused entry is compared with the value the last accepted
        // case left ('-' when no row exists).
        const QString before = sql(QStringLiteral("select coalesce(percent::text, '-') from ref_ae_human_percent "
                                                  "where account_id = %1").arg(pupil));
        const int row = rowOf("grid_precent_pay", "x_account_id", QString::number(pupil));
        ASSERT_GE(row, 0);
        // The row is looked up again each time, because the list is read again after every post.
        testsupport::typeIntoCell(percents, cell("grid_precent_pay", row, "precent_of_payment"), QString::fromUtf8(c.typed));
        post("nav_precent_pay");
        const QString now = sql(QStringLiteral("select coalesce(percent::text, '-') from ref_ae_human_percent "
                                               "where account_id = %1").arg(pupil));
        if (c.stored) {
            EXPECT_EQ(now, QString::fromLatin1(c.stored));
            EXPECT_EQ(messages->texts(), QStringList{});
            EXPECT_EQ(query("z_precent_pay").field(QStringLiteral("x_account_id")).asString(), QString::number(pupil))
                << "the same pupil current after the list is read again";
        } else {
            EXPECT_EQ(now, before);
            EXPECT_FALSE(messages->texts().isEmpty());
            // A refused edit is cancelled, so the next case starts from an unmodified record.
            cancelEdit("nav_precent_pay");
        }
    }

    messages->clear();
    showPage(QStringLiteral("Справочник цен"));
    const struct {
        QDate from;
        const char* typed;
    } prices[] = {{QDate(2030, 3, 1), "150"}, {QDate(2030, 3, 16), "160,5"}};
    for (const auto& p : prices) {
        setDate("group_price_entry_date", p.from);
        const int row = rowOf("grid_group_price", "group_id", groupNo);
        ASSERT_GE(row, 0);
        testsupport::typeIntoCell(grid("grid_group_price"), grid("grid_group_price").model()->index(row, 2),
                                  QString::fromUtf8(p.typed));
        post("nav_group_price");
    }
    EXPECT_EQ(messages->texts(), QStringList{});
    const struct {
        QDate day;
        double price;  // < 0: none
    } onDates[] = {{QDate(2030, 2, 28), -1}, {QDate(2030, 3, 1), 150}, {QDate(2030, 3, 15), 150},
                   {QDate(2030, 3, 16), 160.5}, {QDate(2030, 9, 1), 160.5}};
    for (const auto& d : onDates) {
        SCOPED_TRACE(d.day.toString(Qt::ISODate).toStdString());
        setDate("group_price_entry_date", d.day);
        const int row = rowOf("grid_group_price", "group_id", groupNo);
        ASSERT_GE(row, 0);
        const QString shown = grid("grid_group_price").model()->index(row, 2).data().toString();
        if (d.price < 0) EXPECT_EQ(shown, QString());
        else EXPECT_DOUBLE_EQ(QString(shown).replace(u',', u'.').toDouble(), d.price) << shown.toStdString();
    }
    // a price in fractions of a kopeck is refused and changes nothing
    const int row = rowOf("grid_group_price", "group_id", groupNo);
    testsupport::typeIntoCell(grid("grid_group_price"), grid("grid_group_price").model()->index(row, 2),
                              QStringLiteral("12,345"));
    post("nav_group_price");
    EXPECT_EQ(messages->lastText(), QStringLiteral("Неверная сумма: «12,345». Сумма — число от 0 до 9 999 999 999,99 с не "
                                                   "более чем двумя знаками после запятой"));
    // Exactly the two prices typed earlier remain, each shown with two decimals.
    EXPECT_EQ(sql(QStringLiteral("select string_agg(actual_date || '=' || price::numeric(12, 2), ' ' order by actual_date) from "
                                 "ref_ae_group_price where group_id = %1").arg(groupNo)),
              QStringLiteral("2030-03-01=150.00 2030-03-16=160.50"));
}

TEST_F(AeGroupsWindowTest, PupilsOutsideTheClassesAreFoundByNameEnrolledAndTheirAccountDetailBuilt) {
    signInSchool(Work::RolledBack);
    sql(QStringLiteral("select add_new_ae_group_v2('2030-01-10', 'ТЕСТ ДО Театр', null)"));
    openAfterFixture();
    testsupport::clickCell(grid("grid_groups"), cell("grid_groups", group(QStringLiteral("ТЕСТ ДО Театр")), "name"));
    QString account, prefix;
    int found = 0;
    bool allMatch = true;
    answerModal<api::Tfrm_people_out_class>([&](api::Tfrm_people_out_class& d) {
        // The handler waits for the list, then takes the first three letters of row 0's last name,
        // in lower case, as the search prefix.
        for (int i = 0; i < 50 && !d.z_people_w_class->isOpen(); ++i) QCoreApplication::processEvents();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Список учащихся вне классного состава"));
        // More than one row is required, so that filtering has something to narrow.
        ASSERT_GT(d.z_people_w_class->recordCount(), 1);
        const int lastName = d.z_people_w_class->fieldIndex(QStringLiteral("last_name"));
        prefix = d.z_people_w_class->fieldAt(0, lastName).asString().left(3).toLower();
        // Typing into ed_find reads the list again; every remaining row must start with the
        // prefix, and an empty result is caught by the found > 0 check.
        d.ed_find->setText(prefix);  // read again for the typed beginning of the last name
        found = d.z_people_w_class->recordCount();
        for (int row = 0; row < found; ++row)
            allMatch = allMatch && d.z_people_w_class->fieldAt(row, lastName).asString().toLower().startsWith(prefix);
        // Row 0 is ticked by a double click, and its field 0 is the account expected as the new
        // member.
        testsupport::doubleClickCell(*d.grid_people_w_class, d.grid_people_w_class->model()->index(0, 1));
        account = d.z_people_w_class->fieldAt(0, 0).asString();
        testsupport::click(d, QStringLiteral("btn_go"));
    });
    // N3 on the empty members grid opens the dialog answered above.
    chooseOn("grid_list_students", -1, "PopupMenu2", "N3");
    EXPECT_GT(found, 0);
    EXPECT_TRUE(allMatch) << prefix.toStdString();
    ASSERT_EQ(members(), 1);
    EXPECT_EQ(query("z_list_students").field(QStringLiteral("account_id")).asString(), account);
    EXPECT_EQ(messages->texts(), QStringList{});

    // the account detail of the member (report 32, its parameters preset without the dialog)
    const auto desktop = std::make_shared<api::RecordingDesktop>();
    const auto previous = api::setDesktopService(desktop);
    chooseOn("grid_list_students", 0, "PopupMenu2", "N16");
    api::setDesktopService(previous);
    EXPECT_EQ(messages->texts(), QStringList{});
    // The report must be handed over exactly once.
    EXPECT_EQ(desktop->opened.size(), 1) << "the account detail handed to the spreadsheet";
}

TEST_F(AeGroupsWindowTest, TeachersAreAddedAndRenamed) {
    open();
    showPage(QStringLiteral("Педагогический состав"));
    auto& name = child<QLineEdit>(QStringLiteral("ed_fio_teacher"));
    name.setText(QStringLiteral("ТЕСТ ДО Сидоров Пётр"));
    // The window's own button is clicked by object name; it adds a teacher with the name typed
    // above.
    click(QStringLiteral("btn_add_teacher"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Преподаватель успешно добавлен")});
    const int row = rowOf("grid_teachers", "x_full_name", QStringLiteral("ТЕСТ ДО Сидоров Пётр"));
    ASSERT_GE(row, 0);
    // Choosing the teacher's row fills ed_fio_teacher with that name, which btn_edit_teacher then
    // stores.
    testsupport::clickCell(grid("grid_teachers"), cell("grid_teachers", row, "x_full_name"));
    EXPECT_EQ(name.text(), QStringLiteral("ТЕСТ ДО Сидоров Пётр"));
    name.setText(QStringLiteral("ТЕСТ ДО Сидоров Пётр Ильич"));
    messages->clear();
    click(QStringLiteral("btn_edit_teacher"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Данные преподавателя успешно изменены")});
    EXPECT_EQ(query("z_teachers").field(QStringLiteral("x_full_name")).asString(), QStringLiteral("ТЕСТ ДО Сидоров Пётр Ильич"));
    // A single matching row shows the teacher was renamed, not added a second time.
    EXPECT_EQ(sql(QStringLiteral("select count(*) from ref_ae_teacher where full_name like 'ТЕСТ ДО Сидоров%'")),
              QStringLiteral("1"));
}

}  // namespace
}  // namespace extraedu_test
