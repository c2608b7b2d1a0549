#pragma once
// "Права доступа": the feature switches of the schools (admin.acl_sch_func). A double click
// in the "Включено" column turns a switch on or off; a row inserted with the navigator and
// posted becomes a new switch, on. The names of an existing switch are not changed here.

#include <QWidget>

class QTabWidget;

namespace api {
class DbGrid;
class DbNavigator;
}  // namespace api
namespace db { class Query; }

class FeatureSwitchesPage : public QWidget {
    Q_OBJECT
public:
    explicit FeatureSwitchesPage(QWidget* parent = nullptr);

    // Reads the switches, landing on the one of that name (names are unique) when given.
    void load(const QString& name = {});
    void grid_aclDblClick(const QModelIndex& cell);
    void z_acl_listBeforePost(db::Query& row);

    QTabWidget* page_acl;
    QWidget* tab_acl_schools;
    db::Query* z_acl_list;
    api::DbGrid* grid_acl;
    api::DbNavigator* nav_acl;

private:
    QString currentName() const;
    void loadLater(const QString& name);
};
