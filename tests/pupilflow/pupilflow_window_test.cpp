// The pupil movement window loaded from its plug-in as the school's login, on a pinned day
// after every demo roll change (the small demo roll of school_001: 1А and 5Б of building 1
// since 01.09.2023): classes on a date, forming and dissolving a class, enrolling, moving
// and taking out pupils with the confirmation dialogs (the window's date offered), the
// history with the cancellation of a document after a question, the meal accounting's pay
// lists following the roll, and the date field read once a date is chosen (typed whole, or
// a day of its calendar, which opens whole at the screen's edge). Everything is done as
// the user does it: tabs and rows clicked, menus opened and their items chosen, the dialogs
// that come up filled in and confirmed; the session is rolled back at the end.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QFileInfo>
#include <QTableWidget>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "db/query.h"
#include "desktop.h"
#include "generic_dialogs/Paramedit.h"
#include "recording_desktop.h"
#include "generic_dialogs/Unit_input_dialog.h"
#include "module_db.h"
#include "module_launcher.h"
#include "module_window_test.h"
#include "pupils/unit_ch_move.h"
#include "pupils/unit_confirm_destroy_class.h"
#include "pupils/unit_confirm_enrol.h"
#include "pupils/unit_confirm_move.h"
#include "pupils/unit_history_move.h"
#include "today.h"
#include "user_actions.h"
#include "widgets/db_grid.h"
#include "list_reads.h"
#include "server_traffic.h"

namespace {

const QDate kDay(2031, 3, 3);   // a Monday; the moves below are dated the day after
const int kPupil = 100000004;   // Абрамова Яна, 5Б (class 2) since 01.09.2023
const int kClass5B = 2;
const QString kNoClassesOnDate =
    QStringLiteral("Не удалось найти информацию о имеющихся классах в школе. Выберите другую дату и повторите попытку.");

// The modal dialogs a user action brings up, answered in order: each step acts on the
// dialog of its class once it is the active modal window.
class ModalScript {
public:
    template <class T>
    ModalScript& then(std::function<void(T&)> act) {
        steps_.push_back([act](QWidget* w) {
            auto* d = qobject_cast<T*>(w);
            if (!d) return false;
            act(*d);
            return true;
        });
        return *this;
    }
    ModalScript() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || done_ >= steps_.size() || (last_ && last_ == w)) return;
            if (steps_[done_](w)) {
                last_ = w;
                ++done_;
            }
        });
        timer_.start();
    }
    size_t done() const { return done_; }

private:
    std::vector<std::function<bool(QWidget*)>> steps_;
    QTimer timer_;
    size_t done_ = 0;
    QPointer<QWidget> last_;
};

// Types a date into a masked date box key by key.
void typeDate(QLineEdit& edit, const QString& digits) {
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClicks(&edit, digits);
}

void clickTab(QTabBar& bar, int index) {
    ASSERT_GE(index, 0);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(index).center());
}

int tabWithData(const QTabBar& bar, int data) {
    for (int i = 0; i < bar.count(); ++i)
        if (bar.tabData(i).toInt() == data) return i;
    return -1;
}

int tabWithText(const QTabBar& bar, const QString& text) {
    for (int i = 0; i < bar.count(); ++i)
        if (bar.tabText(i) == text) return i;
    return -1;
}

int rowOf(const db::Query& q, const QString& field, const QVariant& value) {
    const int column = q.fieldIndex(field);
    for (int row = 0; row < q.recordCount(); ++row)
        if (q.valueAt(row, column).toString() == value.toString()) return row;
    return -1;
}

class PupilflowWindowTest : public testsupport::ModuleWindowTest {
protected:
    PupilflowWindowTest() { api::setToday(kDay); }

    void open() {
        openWindow(QStringLiteral("school_001"), QStringLiteral("pkg_pupilflow"), QStringLiteral("tfrm_move"));
        ASSERT_TRUE(messages->shown().isEmpty()) << messages->texts().join(u'\n').toStdString();
    }

    QTabBar& parallels() { return child<QTabBar>("page_class"); }
    QTabBar& classes() { return child<QTabBar>("page_class_liter"); }
    db::Query& members() { return child<db::Query>("z_list_structure"); }
    db::Query& people() { return child<db::Query>("z_list_people"); }
    api::DbGrid& membersGrid() { return child<api::DbGrid>("grid_structure"); }
    api::DbGrid& peopleGrid() { return child<api::DbGrid>("grid_list_people"); }

    void chooseClass(const QString& parallel, int classId) {
        clickTab(parallels(), tabWithText(parallels(), parallel));
        clickTab(classes(), tabWithData(classes(), classId));
        ASSERT_EQ(classes().tabData(classes().currentIndex()).toInt(), classId);
    }

    // The menu of a grid's row, opened on the row of that account.
    void onPupil(api::DbGrid& grid, db::Query& list, int account, const char* menu, const char* item) {
        const int row = rowOf(list, QStringLiteral("account_id"), account);
        ASSERT_GE(row, 0) << account << " is not in the list";
        testsupport::contextClick(grid, grid.model()->index(row, 1));
        choose(QString::fromLatin1(menu), QString::fromLatin1(item));
    }

    void onClassTabs(const char* item) {
        QTabBar& bar = classes();
        const QPoint at = bar.tabRect(bar.currentIndex()).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, bar.mapToGlobal(at));
        QCoreApplication::sendEvent(&bar, &event);
        choose(QStringLiteral("popup_class_action"), QString::fromLatin1(item));
    }

    // Forms a class in the active parallel through "Сформировать класс".
    void formClass(const QString& name, const QString& dateDigits) {
        ModalScript script;
        script.then<api::Tfrm_input>([&](api::Tfrm_input& d) {
            testsupport::type(*d.ed_field, name);
            typeDate(*d.date_create_class, dateDigits);
            testsupport::click(d, QStringLiteral("btn_input_add"));
        });
        onClassTabs("add_class");
        ASSERT_EQ(script.done(), 1u);
    }

    // The class of the pupil in the meal accounting's pay list of building 1 on a date, as its
    // window reads it: the pay list made (or brought up to date), then its class statement.
    QStringList payListClasses(int account, const QDate& day) {
        api::load_module(api::packagePath(QStringLiteral("mealbook")));
        const api::ModuleDb mealbook{QStringLiteral("mealbook"), QStringLiteral("mealbook")};
        auto create = mealbook.statement(QStringLiteral("create_pay_list"));
        create->param(QStringLiteral("on_date")).setText(day.toString(QStringLiteral("dd.MM.yyyy")));
        create->param(QStringLiteral("corpus_id")).setInteger(1);
        mealbook.exec(*create);
        QStringList found;
        for (const QString& cls : column(QStringLiteral("select class_id || '/' || paralel from ref_class where corpus = 1"))) {
            auto list = mealbook.statement(QStringLiteral("get_pay_list"));
            list->param(QStringLiteral("on_date")).setText(day.toString(QStringLiteral("dd.MM.yyyy")));
            list->param(QStringLiteral("paralel_id")).setInteger(cls.section(u'/', 1).toInt());
            list->param(QStringLiteral("class_id")).setInteger(cls.section(u'/', 0, 0).toInt());
            list->param(QStringLiteral("corpus_id")).setInteger(1);
            mealbook.open(*list);
            if (rowOf(*list, QStringLiteral("account_id"), account) >= 0) found << cls.section(u'/', 0, 0);
        }
        return found;
    }
};

TEST_F(PupilflowWindowTest, OpensOnTheWorkingDayWithTheFirstBuildingsClassesAndKeepsTheDocumentsPageHidden) {
    open();
    EXPECT_EQ(child<QDateEdit>("entry_calendar").date(), kDay);
    EXPECT_GE(tabWithText(parallels(), QStringLiteral("1")), 0);
    EXPECT_GE(tabWithText(parallels(), QStringLiteral("5")), 0);
    EXPECT_EQ(parallels().currentIndex(), 0);
    chooseClass(QStringLiteral("5"), kClass5B);
    EXPECT_GE(rowOf(members(), QStringLiteral("account_id"), kPupil), 0);
    EXPECT_EQ(child<QLabel>("lbl_stat_human").text(),
              QStringLiteral("Всего учеников в классе - ") + QString::number(members().recordCount()));
    // the left list: tracked, unlocked pupils in no class (100000006 left 5Б in 2024)
    EXPECT_GE(rowOf(people(), QStringLiteral("account_id"), 100000006), 0);
    EXPECT_LT(rowOf(people(), QStringLiteral("account_id"), kPupil), 0);
    const auto& pages = child<QTabWidget>("page_main");
    EXPECT_EQ(pages.count(), 3);
    EXPECT_EQ(pages.tabText(2), QStringLiteral("Документы"));
    EXPECT_FALSE(pages.isTabVisible(2)) << "the documents page stays hidden";
}

// A pupil moved on a date: the meal accounting's pay lists of that day and later have her in
// the new class only, the day before in the old one; the document cancelled from the
// history puts her back in the old class in every pay list.
TEST_F(PupilflowWindowTest, AMoveMovesThePayListsFromItsDayAndItsCancellationMovesThemBack) {
    open();
    chooseClass(QStringLiteral("5"), kClass5B);
    formClass(QStringLiteral("5Ю"), QStringLiteral("03032031"));
    EXPECT_EQ(messages->lastText(), QStringLiteral("Класс успешно сформирован "));
    const QString newClass = scalar(QStringLiteral("select class_id from ref_class where name = '5Ю' and corpus = 1"));
    ASSERT_FALSE(newClass.isEmpty());
    ASSERT_GE(tabWithText(classes(), QStringLiteral("5Ю")), 0) << "the new class has its tab";

    chooseClass(QStringLiteral("5"), kClass5B);
    messages->clear();
    ModalScript script;
    script
        .then<api::Tfrm_ch_move>([&](api::Tfrm_ch_move& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Выберите класс для перевода учащегося"));
            const int row = rowOf(*d.z_move_paralel, QStringLiteral("class_name"), QStringLiteral("5 5Ю"));
            ASSERT_GE(row, 0);
            testsupport::clickCell(*d.grid_paralel, d.grid_paralel->model()->index(row, d.grid_paralel->columnOf(QStringLiteral("class_name"))));
            testsupport::click(d, QStringLiteral("btn_go"));
        })
        .then<api::Tfrm_confirm_move>([&](api::Tfrm_confirm_move& d) {
            EXPECT_EQ(d.lbl_account_id->text(), QString::number(kPupil));
            EXPECT_EQ(d.lbl_full_name->text(), QStringLiteral("Абрамова Яна Денисовна"));
            EXPECT_EQ(d.lbl_class_from->text(), QStringLiteral("5 5Б"));
            EXPECT_EQ(d.lbl_full_class_name->text(), QStringLiteral("5 5Ю"));
            typeDate(*d.date_enrol, QStringLiteral("04032031"));
            testsupport::click(d, QStringLiteral("btn_go"));
        });
    onPupil(membersGrid(), members(), kPupil, "popup_people", "MoveItem");
    ASSERT_EQ(script.done(), 2u);
    EXPECT_EQ(messages->lastText(), QStringLiteral("Учащийся успешно переведен в указанный класс "));

    EXPECT_EQ(payListClasses(kPupil, kDay), QStringList{QString::number(kClass5B)});
    EXPECT_EQ(payListClasses(kPupil, kDay.addDays(1)), QStringList{newClass});
    EXPECT_EQ(payListClasses(kPupil, kDay.addDays(3)), QStringList{newClass});

    // the history from the class list (the window still shows 03.03, she is in 5Б on it):
    // the move is the latest document; "Удалить документ" asks first: "Нет" leaves it and the
    // dialog open, "Да" cancels it, says so and closes the dialog
    messages->clear();
    const QString moveStatus = QStringLiteral("select status from doc_move where doc_class = 3 and account_id = %1").arg(kPupil);
    ModalScript history;
    history.then<api::Tfrm_history_move>([&](api::Tfrm_history_move& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("История движения"));
        const int row = rowOf(*d.z_history, QStringLiteral("x_doc_class_id"), QStringLiteral("3"));
        ASSERT_GE(row, 0) << "the move is in the history";
        EXPECT_EQ(d.z_history->fieldAt(row, d.z_history->fieldIndex(QStringLiteral("x_class"))).asString(), QStringLiteral("5Ю"));
        for (bool yes : {false, true}) {
            messages->answer(yes);
            testsupport::contextClick(*d.grid_history, d.grid_history->model()->index(row, 0));
            testsupport::choose(*d.popup_actions, QStringLiteral("del_doc"));
            if (yes) break;
            EXPECT_TRUE(d.isVisible()) << "\"Нет\" keeps the dialog";
            EXPECT_EQ(scalar(moveStatus), QStringLiteral("4")) << "\"Нет\" cancels nothing";
        }
    });
    onPupil(membersGrid(), members(), kPupil, "popup_people", "N5");
    ASSERT_EQ(history.done(), 1u);
    const QString question =
        QStringLiteral("Удалить документ \"Перевод\" от 04.03.2031? Движение учащегося по этому документу будет отменено.");
    EXPECT_EQ(messages->texts(), (QStringList{question, question, QStringLiteral("Документ удален")}));
    ASSERT_EQ(messages->shown().size(), 3);
    EXPECT_TRUE(messages->shown()[0].isQuestion && messages->shown()[1].isQuestion);
    EXPECT_FALSE(messages->shown()[2].isQuestion);
    EXPECT_EQ(scalar(moveStatus), QStringLiteral("3"));
    EXPECT_EQ(payListClasses(kPupil, kDay.addDays(1)), QStringList{QString::number(kClass5B)});
    EXPECT_EQ(payListClasses(kPupil, kDay.addDays(3)), QStringList{QString::number(kClass5B)});
}

// Dissolving a class with pupils is refused before any dialog; an empty class is dissolved
// on the date confirmed in the dialog, which first refuses an empty date.
TEST_F(PupilflowWindowTest, DissolvingAClassWithPupilsIsRefusedAndAnEmptyOneIsDissolved) {
    open();
    chooseClass(QStringLiteral("5"), kClass5B);
    {
        ModalScript none;
        none.then<QDialog>([](QDialog& d) { d.reject(); });
        onClassTabs("H1");
        EXPECT_EQ(none.done(), 0u) << "no dialog for a class with pupils";
    }
    EXPECT_EQ(messages->lastText(),
              QStringLiteral("В классе, который вы хотите расформировать присутствуют ученики. Сначала выведите всех учеников "
                             "из этого класса и попробуйте расформировать класс"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from doc_move where doc_class = 5")), QStringLiteral("0"));

    formClass(QStringLiteral("5Я"), QStringLiteral("03032031"));
    const int id = scalar(QStringLiteral("select class_id from ref_class where name = '5Я'")).toInt();
    chooseClass(QStringLiteral("5"), id);
    messages->clear();
    ModalScript script;
    script.then<api::Tfrm_destroy_class>([&](api::Tfrm_destroy_class& d) {
        EXPECT_EQ(d.lbl_parallel->text(), QStringLiteral("5"));
        EXPECT_EQ(d.lbl_class_name->text(), QStringLiteral("5Я"));
        testsupport::click(d, QStringLiteral("btn_go"));
        EXPECT_TRUE(d.isVisible()) << "an empty date keeps the dialog open";
        typeDate(*d.date_destroy_class, QStringLiteral("04032031"));
        testsupport::click(d, QStringLiteral("btn_go"));
    });
    onClassTabs("H1");
    ASSERT_EQ(script.done(), 1u);
    EXPECT_EQ(messages->texts(),
              (QStringList{QStringLiteral("Не указана дата расформирования класса либо формат даты введен с ошибкой "),
                           QStringLiteral("Класс успешно расформирован ")}));
    EXPECT_EQ(scalar(QStringLiteral("select get_node_saldo(node_id, '04.03.2031', 0) from sys_matrix where view = 3 and class = %1")
                         .arg(id)),
              QStringLiteral("0"));
}

// Enrolling from the left list into the active class, taking out from the class list; the
// server's refusal (a date before the pupil's last document) shows as a message and changes
// nothing.
TEST_F(PupilflowWindowTest, EnrolAndTakeOutThroughTheConfirmationDialog) {
    open();
    chooseClass(QStringLiteral("5"), kClass5B);
    const int before = members().recordCount();
    ModalScript enrol;
    enrol.then<api::Tfrm_confirm_enrol>([&](api::Tfrm_confirm_enrol& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Зачисление на дату"));
        EXPECT_EQ(d.lbl_full_class_name->text(), QStringLiteral("5 5Б"));
        typeDate(*d.date_enrol, QStringLiteral("03032031"));
        testsupport::click(d, QStringLiteral("btn_go"));
    });
    onPupil(peopleGrid(), people(), 100000006, "popup_add_people", "P1");
    ASSERT_EQ(enrol.done(), 1u);
    EXPECT_EQ(messages->lastText(), QStringLiteral("Учащийся успешно зачислен "));
    EXPECT_EQ(members().recordCount(), before + 1);
    EXPECT_GE(rowOf(members(), QStringLiteral("account_id"), 100000006), 0);
    EXPECT_LT(rowOf(people(), QStringLiteral("account_id"), 100000006), 0) << "no longer in the left list";
    EXPECT_EQ(child<QLabel>("lbl_stat_human").text(), QStringLiteral("Всего учеников в классе - ") + QString::number(before + 1));

    // taking out before the enrolment: refused by the server, nothing changes
    messages->clear();
    ModalScript early;
    early.then<api::Tfrm_confirm_enrol>([&](api::Tfrm_confirm_enrol& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Отчисление на дату"));
        typeDate(*d.date_enrol, QStringLiteral("01032031"));
        testsupport::click(d, QStringLiteral("btn_go"));
    });
    onPupil(membersGrid(), members(), 100000006, "popup_people", "J1");
    ASSERT_EQ(early.done(), 1u);
    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_TRUE(messages->lastText().contains(QStringLiteral("не может ему предшествовать"))) << messages->lastText().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from doc_move where account_id = 100000006 and doc_class = 2 and status = 4")),
              QStringLiteral("1")) << "only the demo's taking-out of 2024";

    messages->clear();
    ModalScript out;
    out.then<api::Tfrm_confirm_enrol>([&](api::Tfrm_confirm_enrol& d) {
        typeDate(*d.date_enrol, QStringLiteral("03032031"));
        testsupport::click(d, QStringLiteral("btn_go"));
    });
    onPupil(membersGrid(), members(), 100000006, "popup_people", "J1");
    ASSERT_EQ(out.done(), 1u);
    EXPECT_EQ(messages->lastText(), QStringLiteral("Учащийся отчислен из класса "));
    EXPECT_EQ(members().recordCount(), before);
    EXPECT_GE(rowOf(people(), QStringLiteral("account_id"), 100000006), 0);
}

// A date typed digit by digit passes through dates nobody meant (04.03.2031 after its
// first two digits): nothing is sent and nothing shown until Enter; then the classes are read
// once, or a date without classes is refused with its message and the previous date comes
// back.
TEST_F(PupilflowWindowTest, ATypedDateIsReadOnceWhenItIsWhole) {
    open();
    auto& field = child<QDateEdit>("entry_calendar");
    const struct {
        QString digits;
        QDate typed;
        QStringList shown;
        bool refused;
    } cases[] = {{QStringLiteral("04032031"), QDate(2031, 3, 4), {}, false},
                 {QStringLiteral("10012020"), QDate(2020, 1, 10), {kNoClassesOnDate}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits.toStdString());
        messages->clear();
        const QDate before = field.date();
        testsupport::ListReads reads(members());
        testsupport::ServerTraffic traffic(connection());
        testsupport::tabInto(field);
        for (QChar digit : c.digits) {
            testsupport::typeDigits(field, QString(digit));
            EXPECT_TRUE(messages->shown().isEmpty()) << "a message while typing: " << messages->lastText().toStdString();
            EXPECT_EQ(reads.count(), 0) << "the class read while typing";
        }
        EXPECT_EQ(traffic.bytes(), 0) << "something was sent while typing";
        EXPECT_EQ(field.date(), c.typed);
        QTest::keyClick(&field, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(messages->texts(), c.shown);
        EXPECT_EQ(reads.count(), 1) << "the class is read once";
        EXPECT_EQ(field.date(), c.refused ? before : c.typed);
        EXPECT_GT(parallels().count(), 0);
    }
}

// The calendar at the screen's right edge opens whole inside the screen (with the program's
// Russian month names, wider than the calendar says before it shows); closed with Escape it
// reads nothing, a day chosen in it is read once.
TEST_F(PupilflowWindowTest, TheCalendarOpensWholeAtTheScreensEdgeAndReadsTheDayChosen) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    struct Restore {
        QLocale locale;
        ~Restore() { QLocale::setDefault(locale); }
    } restore{previous};
    open();
    auto& field = child<QDateEdit>("entry_calendar");
    const QRect screen = field.screen()->availableGeometry();
    window().move(window().pos() + QPoint(screen.right() - field.mapToGlobal(QPoint(field.width() - 1, 0)).x(), 0));
    QCoreApplication::processEvents();
    ASSERT_EQ(field.mapToGlobal(QPoint(field.width() - 1, 0)).x(), screen.right()) << "the field at the screen's edge";

    testsupport::ServerTraffic traffic(connection());
    testsupport::ListReads reads(members());
    for (bool choose : {false, true}) {
        SCOPED_TRACE(choose ? "a day chosen" : "Escape");
        QCalendarWidget& calendar = testsupport::openCalendar(field);
        const QRect shown = calendar.window()->geometry();
        EXPECT_TRUE(screen.contains(shown)) << "the calendar at " << shown.x() << "," << shown.y() << " " << shown.width()
                                            << "x" << shown.height() << " leaves the screen of " << screen.width() << "x"
                                            << screen.height();
        auto* days = calendar.findChild<QAbstractItemView*>();
        ASSERT_NE(days, nullptr);
        if (choose) {
            QTest::keyClick(days, Qt::Key_Right);
            QTest::keyClick(days, Qt::Key_Return);
        } else {
            QTest::keyClick(days, Qt::Key_Escape);
        }
        QCoreApplication::processEvents();
        ASSERT_FALSE(calendar.isVisible());
        if (!choose) {
            EXPECT_EQ(field.date(), kDay);
            EXPECT_EQ(reads.count(), 0);
            EXPECT_EQ(traffic.bytes(), 0) << "Escape sent something";
        }
    }
    EXPECT_EQ(field.date(), kDay.addDays(1));
    EXPECT_EQ(reads.count(), 1);
    EXPECT_TRUE(messages->shown().isEmpty()) << messages->texts().join(u'\n').toStdString();
}

// The dated confirmations offer the window's date: accepted as offered, the move and the
// enrolment are dated so.
TEST_F(PupilflowWindowTest, TheMoveAndTheEnrolmentOfferTheWindowsDate) {
    open();
    const QDate day(2031, 3, 5);
    testsupport::enterDate(child<QDateEdit>("entry_calendar"), day);
    ASSERT_TRUE(messages->shown().isEmpty()) << messages->texts().join(u'\n').toStdString();
    chooseClass(QStringLiteral("5"), kClass5B);
    ModalScript move;
    move.then<api::Tfrm_ch_move>([&](api::Tfrm_ch_move& d) {
            const int row = rowOf(*d.z_move_paralel, QStringLiteral("class_name"), QStringLiteral("1 1А"));
            ASSERT_GE(row, 0);
            testsupport::clickCell(*d.grid_paralel,
                                   d.grid_paralel->model()->index(row, d.grid_paralel->columnOf(QStringLiteral("class_name"))));
            testsupport::click(d, QStringLiteral("btn_go"));
        })
        .then<api::Tfrm_confirm_move>([&](api::Tfrm_confirm_move& d) {
            EXPECT_EQ(d.date_enrol->text(), QStringLiteral("05.03.2031"));
            testsupport::click(d, QStringLiteral("btn_go"));
        });
    onPupil(membersGrid(), members(), kPupil, "popup_people", "MoveItem");
    ASSERT_EQ(move.done(), 2u);
    EXPECT_EQ(messages->lastText(), QStringLiteral("Учащийся успешно переведен в указанный класс "));
    EXPECT_EQ(scalar(QStringLiteral("select to_char(entry_date, 'DD.MM.YYYY') from doc_move "
                                    "where doc_class = 3 and status = 4 and account_id = %1")
                         .arg(kPupil)),
              QStringLiteral("05.03.2031"));

    ModalScript enrol;
    enrol.then<api::Tfrm_confirm_enrol>([&](api::Tfrm_confirm_enrol& d) {
        EXPECT_EQ(d.date_enrol->text(), QStringLiteral("05.03.2031"));
        testsupport::click(d, QStringLiteral("btn_go"));
    });
    onPupil(peopleGrid(), people(), 100000006, "popup_add_people", "P1");
    ASSERT_EQ(enrol.done(), 1u);
    EXPECT_EQ(messages->lastText(), QStringLiteral("Учащийся успешно зачислен "));
    EXPECT_EQ(scalar(QStringLiteral("select to_char(max(entry_date), 'DD.MM.YYYY') from doc_move "
                                    "where doc_class = 1 and status = 4 and account_id = 100000006")),
              QStringLiteral("05.03.2031"));
}

}  // namespace

namespace {

// The surname search narrows the left list as it is typed; enrolling from an empty list is
// refused with its message.
TEST_F(PupilflowWindowTest, TheSearchNarrowsTheLeftListAndAnEmptyListEnrolsNobody) {
    open();
    auto& find = child<QLineEdit>("ed_move_find");
    find.setFocus();
    testsupport::type(find, QStringLiteral("Эйсмонт"));
    ASSERT_EQ(people().recordCount(), 1);
    EXPECT_EQ(people().field(QStringLiteral("account_id")).asInteger(), 100000006);
    testsupport::type(find, QStringLiteral("щщщ"));
    ASSERT_EQ(people().recordCount(), 0);
    QWidget* viewport = peopleGrid().viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), viewport->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(viewport, &event);
    choose(QStringLiteral("popup_add_people"), QStringLiteral("P1"));
    EXPECT_EQ(messages->lastText(), QStringLiteral("Нельзя зачислить из пустого списка."));
}

}  // namespace

namespace {

// "Не отслеживать" asks first; "Нет" changes nothing, "Да" marks the pupil untracked and the
// left list no longer holds her.
TEST_F(PupilflowWindowTest, StopTrackingAsksAndTakesThePupilOffTheLeftList) {
    open();
    messages->answer(false);
    onPupil(peopleGrid(), people(), 100000006, "popup_add_people", "Y1");
    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_TRUE(messages->shown().first().isQuestion);
    EXPECT_EQ(messages->lastText(),
              QStringLiteral("Вы действительно хотите прекратить отслеживание ученика \nЭйсмонт Алиса Игоревна"));
    EXPECT_GE(rowOf(people(), QStringLiteral("account_id"), 100000006), 0);
    messages->answer(true);
    onPupil(peopleGrid(), people(), 100000006, "popup_add_people", "Y1");
    EXPECT_LT(rowOf(people(), QStringLiteral("account_id"), 100000006), 0);
    EXPECT_EQ(scalar(QStringLiteral("select attr from human_available where account_id = 100000006")), QStringLiteral("1"));
}

// The documents page, whose tab no user sees (shown here to drive it): the month's documents
// newest first, and the roll-back to a chosen document cancels every later one.
TEST_F(PupilflowWindowTest, TheHiddenDocumentsPageListsAMonthAndRollsBackToADocument) {
    open();
    chooseClass(QStringLiteral("5"), kClass5B);
    formClass(QStringLiteral("5Ю"), QStringLiteral("03032031"));
    formClass(QStringLiteral("5Я"), QStringLiteral("04032031"));
    auto& pages = child<QTabWidget>("page_main");
    pages.setTabVisible(2, true);
    pages.setCurrentIndex(2);
    EXPECT_EQ(child<QLineEdit>("ed_year").text(), QStringLiteral("2031"));
    click(QStringLiteral("btn_show_docs"));
    db::Query& docs = child<db::Query>("z_move_docs");
    ASSERT_EQ(docs.recordCount(), 2);
    const auto cell = [&docs](int row, const char* field) {
        return docs.fieldAt(row, docs.fieldIndex(QString::fromLatin1(field))).asString();
    };
    EXPECT_EQ(cell(0, "x_class_to"), QStringLiteral("5 5Я"));
    EXPECT_EQ(cell(0, "x_entry_date"), QStringLiteral("04.03.2031"));
    EXPECT_EQ(cell(0, "x_doc_name"), QStringLiteral("Открытие класса"));
    EXPECT_EQ(cell(1, "x_class_to"), QStringLiteral("5 5Ю"));

    auto& grid = child<api::DbGrid>("grid_move_docs");
    testsupport::clickCell(grid, grid.model()->index(1, 0));
    messages->clear();
    messages->answer(true);
    click(QStringLiteral("btn_return_to_doc"));
    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_EQ(messages->lastText(), QStringLiteral("Отменить все документы движения после документа № ") + cell(1, "x_doc_no") +
                                        QStringLiteral("?"));
    EXPECT_EQ(cell(0, "x_status"), QStringLiteral("Отменен"));
    EXPECT_EQ(cell(1, "x_status"), QStringLiteral("Проведен"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from sys_matrix m join ref_class c on c.class_id = m.class "
                                    "where m.view = 3 and c.name = '5Я' and get_node_saldo(m.node_id, '05.03.2031', 0) <> 0")),
              QStringLiteral("0"));
}

}  // namespace

namespace {

// The reports page lists the stored reports of group 2; "Построить отчет" runs the chosen one
// after its parameter dialog (the working day's year and month) and opens the workbook.
TEST_F(PupilflowWindowTest, TheReportsPageRunsAReportOfItsGroup) {
    const auto desktop = std::make_shared<api::RecordingDesktop>();
    const auto previousDesktop = api::setDesktopService(desktop);
    struct Restore {
        std::shared_ptr<api::DesktopService> previous;
        ~Restore() { api::setDesktopService(previous); }
    } restore{previousDesktop};
    open();
    auto& pages = child<QTabWidget>("page_main");
    clickTab(*pages.findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly), 1);
    db::Query& reports = child<db::Query>("z_group_people_report");
    const int row = rowOf(reports, QStringLiteral("report_id"), 60);
    ASSERT_GE(row, 0) << "the movement report of group 2";
    EXPECT_LT(rowOf(reports, QStringLiteral("report_id"), 8), 0) << "no report of another group";
    auto& grid = child<api::DbGrid>("grid_template_people_report");
    testsupport::clickCell(grid, grid.model()->index(row, grid.columnOf(QStringLiteral("name"))));
    QStringList parameters;
    ModalScript script;
    script.then<api::TParamEditForm>([&](api::TParamEditForm& d) {
        for (int r = 0; r < d.StringGrid->rowCount(); ++r)
            parameters << d.cell(1, r);
        testsupport::click(d, QStringLiteral("OkButton"));
    });
    click(QStringLiteral("btn_run_report"));
    ASSERT_EQ(script.done(), 1u);
    EXPECT_TRUE(parameters.contains(QStringLiteral("2031"))) << parameters.join(u',').toStdString();
    EXPECT_EQ(messages->texts().join(u'\n').toStdString(), "") << "no error";
    ASSERT_EQ(desktop->opened.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(desktop->opened.first()));
}

}  // namespace
