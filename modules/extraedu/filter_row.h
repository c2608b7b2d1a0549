#pragma once
// The filter of a list of this window: a box with "Установить" and "Снять". "Установить"
// refuses a blank box ("Не указан текст, по которому будет проводиться поиск", error icon)
// and otherwise applies it: a row passes when the upper-cased text of the filter column
// begins with the upper-cased box text. "Снять" empties the box, switches the filter off
// and goes to the first row. With chooseByTitle a click on a column title makes that column
// the filter column (bold title, Russian keyboard, focus in the box); clicking into the box
// switches the keyboard too.

#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;

namespace api { class DbGrid; class SearchColumn; }
namespace db { class Query; }

namespace extraedu {

class FilterRow : public QObject {
public:
    FilterRow(db::Query* list, const QString& field, const QString& boxName, const QString& setName,
              const QString& clearName, QWidget* owner);

    void chooseByTitle(api::DbGrid* grid);
    // The column the filter looks at (its title bold when chosen by title).
    void setField(const QString& field);

    std::function<void()> changed;  // after the filter was set or removed

    QLineEdit* box;
    QPushButton* btnSet;
    QPushButton* btnClear;

private:
    void set();
    void clear();
    bool accepts(const db::Query& row) const;

    db::Query* list_;
    QString field_;
    api::SearchColumn* search_ = nullptr;
};

}  // namespace extraedu
