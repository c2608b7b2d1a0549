#pragma once
// Pupil movement: a school's classes on a date and the dated enrolments, moves and
// removals of its pupils. The window composes its pages, each owning its widgets and queries:
//   u_move.cpp                          the window: pages, opening, a page becoming active
//   movement_page.h   MovementPage      "Движение учащихся" (movement_page.cpp)
//   reports_page.h    ReportsPage       "Отчеты": the stored reports of group 2
//   documents_page.h  DocumentsPage     "Документы": a month's movement documents, hidden

#include <QWidget>

class QTabWidget;

namespace pupilflow {
class DocumentsPage;
class MovementPage;
class ReportsPage;
}  // namespace pupilflow

class Tfrm_move : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_move(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void page_mainChange();

    QTabWidget* page_main = nullptr;
    pupilflow::MovementPage* movement_ = nullptr;
    pupilflow::ReportsPage* reports_ = nullptr;
    pupilflow::DocumentsPage* documents_ = nullptr;
    bool shown_ = false;
};
