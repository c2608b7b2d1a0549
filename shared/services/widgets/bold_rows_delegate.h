#pragma once
// Rows of a list drawn in bold where the list says so (the refunds among the payments),
// optionally with a fixed number of decimals in the column it is installed on.
//
//   grid->setItemDelegate(new api::BoldRowsDelegate([q](int row) { return amountAt(q, row) < 0; }, -1, grid));

#include <QStyledItemDelegate>
#include <functional>

#include "api_export.h"

namespace api {

class API_EXPORT BoldRowsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Bold = std::function<bool(int row)>;
    // decimals < 0: the text as the model gives it
    BoldRowsDelegate(Bold bold, int decimals, QObject* parent);

    bool isBold(int row) const { return bold_ && bold_(row); }
    QString displayText(const QVariant& value, const QLocale& locale) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    Bold bold_;
    int decimals_;
};

}  // namespace api
