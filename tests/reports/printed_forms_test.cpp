// Every printed form of the staff workstation, printed as the user prints it, checked for text
// that does not fit where it prints: a form workbook (the transfer application) cell by cell,
// its lines worked out over the filled "Parametrs" (a spreadsheet program cuts a one-line
// cell at its edges, a centred one at both); a Word form (the refund request) has its filled
// bookmarks in the body's paragraphs, which wrap, and none in a table cell or a frame, which
// would not grow with them.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <pugixml.hpp>

#include "accounts/unit_account_transfer.h"
#include "desktop.h"
#include "module_window_test.h"
#include "ooxml/package.h"
#include "printed_reports.h"
#include "recording_desktop.h"
#include "scripted_messages.h"
#include "today.h"
#include "user_actions.h"
#include "widgets/db_grid.h"

namespace {

// Bookmarks of a Word document that sit in a table, a text box or a framed paragraph.
std::vector<std::string> fixedBookmarks(const QString& path) {
    const ooxml::Package package = ooxml::Package::openFile(path.toStdString(), "not a package");
    const std::string xml = package.read("word/document.xml");
    pugi::xml_document document;
    document.load_buffer(xml.data(), xml.size());
    std::vector<std::string> out;
    for (const auto& found : document.select_nodes("//w:bookmarkStart")) {
        const pugi::xml_node start = found.node();
        bool fixed = false;
        for (pugi::xml_node up = start.parent(); up; up = up.parent()) {
            const std::string name = up.name();
            fixed = fixed || name == "w:tbl" || name == "w:txbxContent" ||
                    (name == "w:p" && up.child("w:pPr").child("w:framePr"));
        }
        if (fixed) out.push_back(start.attribute("w:name").value());
    }
    return out;
}

class PrintedFormsTest : public testsupport::ModuleWindowTest {
protected:
    // The demo's documents and requests are of 2024, the document lists' period.
    PrintedFormsTest() {
        api::setToday(QDate(2024, 11, 25));
        previousDesktop_ = api::setDesktopService(desktop_);
    }
    ~PrintedFormsTest() override {
        api::setDesktopService(previousDesktop_);
        api::setToday(QDate());
    }

    void showSheet(const char* tab) {
        auto& sheets = child<QTabWidget>(QStringLiteral("page_share"));
        QTabBar* bar = sheets.tabBar();
        const int index = sheets.indexOf(&child<QWidget>(QString::fromLatin1(tab)));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(sheets.currentIndex(), index);
    }
    // The row of the list whose field holds that value.
    int rowOf(db::Query& list, const char* field, const QString& value) {
        const int column = list.fieldIndex(QString::fromLatin1(field));
        for (int r = 0; r < list.recordCount(); ++r)
            if (list.fieldAt(r, column).asString() == value) return r;
        ADD_FAILURE() << field << " " << value.toStdString() << " is not listed";
        return 0;
    }
    // The file the last print handed to the desktop.
    QString printed() {
        EXPECT_EQ(messages->texts(), QStringList());
        return desktop_->opened.isEmpty() ? QString() : desktop_->opened.last();
    }

    // "Печать" in a posted transfer's dialog.
    QString printTransfer() {
        showSheet("tab_transfer");
        const QString posted = scalar(QStringLiteral("select min(doc_no) from dorv.doc_account_transfer where status = 4"));
        auto& grid = child<api::DbGrid>(QStringLiteral("grid_transfer"));
        const int row = rowOf(child<db::Query>(QStringLiteral("z_q_transfer_list")), "doc_no", posted);
        testsupport::answerModal<api::Tfrm_account_transfer>([](api::Tfrm_account_transfer& d) {
            QTest::mouseClick(d.btn_print_blank, Qt::LeftButton);
            d.close();
        });
        testsupport::doubleClickCell(grid, grid.model()->index(row, 0));
        return printed();
    }
    // "Печать заявления" of a paid request, from the list's menu.
    QString printRefundRequest() {
        showSheet("tab_refund_request");
        const QString paid = scalar(QStringLiteral("select min(request_id) from lk.refund_request where status_id = 5"));
        auto& grid = child<api::DbGrid>(QStringLiteral("grid_refund_request"));
        const int row = rowOf(child<db::Query>(QStringLiteral("z_refund_request")), "x_request_id", paid);
        testsupport::contextClick(grid, grid.model()->index(row, 0));
        testsupport::choose(child<QMenu>(QStringLiteral("popup_refund_request")), QStringLiteral("N_refund_print"));
        return printed();
    }

    std::shared_ptr<api::RecordingDesktop> desktop_ = std::make_shared<api::RecordingDesktop>();

private:
    std::shared_ptr<api::DesktopService> previousDesktop_;
};

TEST_F(PrintedFormsTest, EveryTextOfAPrintedFormFitsWhereItPrints) {
    openWindow(QStringLiteral("dorv"), QStringLiteral("pkg_staffdesk"), QStringLiteral("Tfrm_analyst"));
    QCoreApplication::processEvents();  // the workstation opens through the event loop
    struct Case {
        const char* form;
        std::function<QString()> print;
    };
    const Case cases[] = {
        {"the transfer application", [this] { return printTransfer(); }},
        {"the refund request", [this] { return printRefundRequest(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        messages->clear();
        const QString path = c.print();
        ASSERT_FALSE(path.isEmpty());
        std::vector<std::string> cut;
        if (path.endsWith(QStringLiteral(".xlsx"))) {
            const auto form = reports_test::PrintedForm::read(path.toStdString());
            EXPECT_GT(form.cells.size(), 10u) << "the form's texts are read";
            cut = form.overflowingCells();
        } else {
            cut = fixedBookmarks(path);
        }
        EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
    }
}

}  // namespace
