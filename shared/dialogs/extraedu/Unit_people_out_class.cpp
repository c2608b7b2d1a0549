/*
 * Lists pupils outside any class for a group and a date, lets the user tick them and enrols the
 * ticked ones. FormShow reads the list first. After that, each change to ed_find reads it again
 * with the typed text as a prefix. Ticking and enrolling belong to TickedPupils, which works over
 * the grid and its popup menu. btn_go hands it entryDate and groupId and then closes the dialog.
 */
#include "extraedu/Unit_people_out_class.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "db/query.h"
#include "dialog_tag.h"
#include "extraedu/ticked_pupils.h"
#include "keyboard_layout.h"
#include "lookups/dm_api_lookups.h"
#include "registry.h"
#include "user_action.h"
#include "widgets/db_grid.h"
#include "widgets/named.h"
#include "widgets/russian_layout_on_click.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_people_out_class);

Tfrm_people_out_class::Tfrm_people_out_class(QWidget* parent) : EnrolmentDialog(parent) {
    setObjectName(QStringLiteral("frm_people_out_class"));
    setWindowTitle(QStringLiteral("Список учеников вне классного состава"));
    ed_find = named<QLineEdit>(QStringLiteral("ed_find"), this);
    RussianLayoutOnClick::install(ed_find);
    z_people_w_class = new db::Query(QStringLiteral("z_people_w_class"), this);
    grid_people_w_class = new DbGrid(QStringLiteral("grid_people_w_class"), z_people_w_class, this);
    popup_people = named<QMenu>(QStringLiteral("popup_people"), this);
    ticks_ = new TickedPupils(grid_people_w_class, popup_people, this);
    connectAction(btn_go, &QPushButton::clicked, this, &Tfrm_people_out_class::btn_goClick);
    // shown_ stops a text change made before FormShow from querying before the caller has set the
    // group and the date.
    connectAction(ed_find, &QLineEdit::textChanged, this, [this] {
        if (shown_) ed_findChange();
    });

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Поиск"), this));
    search->addWidget(ed_find, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn_go);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(grid_people_w_class, 1);
    layout->addLayout(buttons);
    resize(460, 420);
}

void Tfrm_people_out_class::FormShow() {
    shown_ = true;
    readPupils();
}

void Tfrm_people_out_class::readPupils() {
    // The typed text is sent with a trailing '%': "Ив" goes as "Ив%", and an empty field sends "%"
    // alone.
    Tapi_dm_lookups::Get_people_list_per_school_w_accounting_special(*z_people_w_class, ed_find->text() + u'%', groupId,
                                                                     entryDate.date());
    const struct {
        const char* field;
        const char* title;
        int width;
    } columns[] = {{"account_id", "№ Счета", 60}, {"last_name", "Фамилия", 85}, {"first_name", "Имя", 85},
                   {"middle_name", "Отчество", 90}};
    // Titles and widths are set after each read, addressing the columns by the field names of the
    // query.
    for (const auto& c : columns) {
        grid_people_w_class->setColumnTitle(QString::fromLatin1(c.field), QString::fromUtf8(c.title));
        grid_people_w_class->setColumnWidthByName(QString::fromLatin1(c.field), c.width);
    }
    // birth_day comes back with the list but is hidden.
    grid_people_w_class->setColumnHiddenByName(QStringLiteral("birth_day"), true);
    // The tick column is laid out last, after the data columns are set.
    ticks_->layOutTicks(QStringLiteral("Выбран"), 70);
}

void Tfrm_people_out_class::ed_findChange() {
    // The keyboard is switched before the list is read again, on each change of the search text.
    switchToRussianLayout();
    readPupils();
}

void Tfrm_people_out_class::btn_goClick() {
    // The ticked pupils are enrolled before the dialog closes, using the date and group the caller
    // set.
    ticks_->enrol(entryDate, groupId);
    close();
}

}  // namespace api
