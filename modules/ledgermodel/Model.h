#pragma once
// The accounting models navigator: the catalogue of accounting models kept in school_001,
// three levels in three editable grids, each with its navigator. The models on the left;
// on the right the views of the current model and, below, the node classes of the current
// view with the matrix field and the level each has in the view. Moving to another model
// reads its views, moving to another view its nodes. Every post and every delete is one
// statement of its own, after which the level is read again from the server.

#include <QWidget>
#include <optional>

namespace api {
class DbGrid;
class DbNavigator;
}  // namespace api
namespace db { class Query; }

class Tfrm_model : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_model(QWidget* parent = nullptr);

    // Each reads its level (landing on the row of that id when given) and the levels below.
    // A failure is shown as a warning naming the statement, and the action ends there.
    void load_models(std::optional<qint64> modelId = {});
    void load_views(std::optional<qint64> viewId = {});
    void load_nodes(std::optional<qint64> nodeId = {});

    // The statement of the row being posted or deleted at each level.
    void z_modelBeforePost(db::Query& row);
    void z_modelBeforeDelete(db::Query& row);
    void z_viewBeforePost(db::Query& row);
    void z_viewBeforeDelete(db::Query& row);
    void z_nodeBeforePost(db::Query& row);
    void z_nodeBeforeDelete(db::Query& row);

    db::Query* z_model;
    db::Query* z_view;
    db::Query* z_node;
    api::DbGrid* grid_model;
    api::DbGrid* grid_view;
    api::DbGrid* grid_node;
    api::DbNavigator* nav_model;
    api::DbNavigator* nav_view;
    api::DbNavigator* nav_node;

private:
    // Reads the level again once the post or delete under way is over (the grid and the
    // query are still inside it), landing on the row of that id.
    void reloadLater(void (Tfrm_model::*load)(std::optional<qint64>), std::optional<qint64> id);

    bool loading_ = false;  // the window moves the rows itself: no reading of the levels below
};
