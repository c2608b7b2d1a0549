#pragma once
// The page "Импорт" of the card file: a spreadsheet (.xlsx or .xls, the active sheet's used
// range, no header row: surname, first name, patronymic, birth date) is analysed (the
// numbered journal of the import on the server), loaded into the work table and flagged,
// matched against the general card file, listed by flag, and its new (green) or known
// (red) pupils are added to the school's card file.

#include <QWidget>

class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
namespace api { class DbGrid; }
namespace db { class Query; }
namespace ooxml { struct SheetGrid; }

namespace pupilfile {

class ImportPage : public QWidget {
    Q_OBJECT
public:
    explicit ImportPage(QWidget* parent = nullptr);

    // The opening: the journal memo empty, "Импорт" and its items off.
    void FormShow();

    void btn_importClick();     // "Загрузить"
    void btn_analyzeClick();    // "Анализ"
    void listByFlag(int flag);  // "Новые", "Совпадающие", "Дубликаты" and the filter menu
    void N6Click();             // "Показать всех с зеленым и красным флагом"
    void btn_import_newClick(); // "Импорт всех с зеленым флагом"
    void N5Click();             // "Импорт всех с красным флагом"

    api::DbGrid* grid_import;
    db::Query* z_list_people;
    QPlainTextEdit* log;
    QProgressBar* progress;
    QPushButton* btn_import;
    QPushButton* btn_analyze;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QPushButton* btn_show;
    QPushButton* btn_load;
    QMenu* popup_filter;
    QAction* N1;
    QAction* N2;
    QAction* N3;
    QAction* N6;
    QMenu* popup_import;
    QAction* btn_import_new;
    QAction* btn_personal;
    QAction* N5;

private:
    // The checks of every row, written to the server's journal; false when the file is
    // refused for faulty names (the message shown names their rows and texts, the memo lists
    // them all). Birth dates in the future are counted in err_.
    bool analyze(const ooxml::SheetGrid& sheet, const QString& path);
    void loadRows(const ooxml::SheetGrid& sheet);
    // The chosen file analysed and loaded; throws when it is refused.
    void loadFile(const QString& path);
    // Nothing of an earlier file on screen: the grid empty, "Импорт", its items and
    // "Совпадающие" off, the progress bar at its start.
    void showNoFile();
    // A refused file leaves nothing behind: the work table emptied as well, so no list by
    // flag brings an earlier file's rows back.
    void forgetRefusedFile();
    void openList(const QString& statement, int flag = -1);
    void layoutGrid();
    void step(int row);  // the progress bar moves, the window answers
    // Runs one of the additions (a single statement) with the progress bar busy.
    void addAll(const QString& statement);

    int err_ = 0;
};

}  // namespace pupilfile
