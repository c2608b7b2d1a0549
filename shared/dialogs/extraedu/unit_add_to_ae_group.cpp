#include "extraedu/unit_add_to_ae_group.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include "abort.h"
#include "dates.h"
#include "db/query.h"
#include "dialog_tag.h"
#include "extraedu/enrolment_db.h"
#include "extraedu/ticked_pupils.h"
#include "lookups/dm_api_lookups.h"
#include "messages.h"
#include "registry.h"
#include "user_action.h"
#include "widgets/db_grid.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/named.h"
#include "widgets/query_tabs.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_add_to_group);

Tfrm_add_to_group::Tfrm_add_to_group(QWidget* parent) : EnrolmentDialog(parent) {
    setObjectName(QStringLiteral("frm_add_to_group"));
    setWindowTitle(QStringLiteral("Добавление учащихся в группу"));
    z_corpus = new db::Query(QStringLiteral("z_corpus"), this);
    z_parallels = new db::Query(QStringLiteral("z_parallels"), this);
    z_classes = new db::Query(QStringLiteral("z_classes"), this);
    db_school_corpus = named<DbLookupCombo>(QStringLiteral("db_school_corpus"), this);
    db_school_corpus->setQuery(z_corpus, QStringLiteral("corpus_id"), QStringLiteral("name"));
    ae_page_class = named<QTabBar>(QStringLiteral("ae_page_class"), this);
    ae_page_class_liter = named<QTabBar>(QStringLiteral("ae_page_class_liter"), this);
    z_struct = new db::Query(QStringLiteral("z_struct"), this);
    grid_struct = new DbGrid(QStringLiteral("grid_struct"), z_struct, this);
    popup_multi_action = named<QMenu>(QStringLiteral("popup_multi_action"), this);
    ticks_ = new TickedPupils(grid_struct, popup_multi_action, this);

    connectAction(btn_go, &QPushButton::clicked, this, &Tfrm_add_to_group::btn_goClick);
    connectAction(db_school_corpus, &QComboBox::activated, this, [this] {
        if (shown_) db_school_corpusCloseUp();
    });
    connectAction(ae_page_class, &QTabBar::currentChanged, this, [this] {
        if (shown_) ae_page_classChange();
    });
    connectAction(ae_page_class_liter, &QTabBar::currentChanged, this, [this] {
        if (shown_) ae_page_class_literChange();
    });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Корпус"), this));
    top->addWidget(db_school_corpus, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn_go);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ae_page_class);
    layout->addWidget(ae_page_class_liter);
    layout->addWidget(grid_struct, 1);
    layout->addLayout(buttons);
    resize(640, 480);
}

QString Tfrm_add_to_group::onDate() const { return toShortDate(entryDate.date()); }

void Tfrm_add_to_group::FormShow() {
    db::Query all;
    Tapi_dm_lookups::get_list_all_parallel(all, onDate());
    if (all.recordCount() == 0) {
        warning(QStringLiteral("В образовательном учреждении не найдено классов ни в одном из корпусов, создайте "
                               "хотябы один и повторите попытку."));
        return;
    }
    enrolmentDialogs().open(*z_corpus, QStringLiteral("Tfrm_add_to_group.buildings"));
    for (z_corpus->first(); !z_corpus->eof(); z_corpus->next())
        if (hasParallels(int(z_corpus->field(QStringLiteral("corpus_id")).asInteger()))) break;
    if (z_corpus->eof()) z_corpus->first();
    db_school_corpus->setKeyValue(z_corpus->field(QStringLiteral("corpus_id")).value());
    if (fillParallels(db_school_corpus->keyValue().toInt())) fillClasses();
    shown_ = true;
}

bool Tfrm_add_to_group::hasParallels(int corpus) {
    db::Query parallels;
    enrolmentDialogs().prepare(parallels, QStringLiteral("Tfrm_add_to_group.parallels"));
    parallels.param(QStringLiteral("on_date")).setText(onDate());
    parallels.param(QStringLiteral("corpus")).setInteger(corpus);
    enrolmentDialogs().open(parallels);
    return parallels.recordCount() > 0;
}

bool Tfrm_add_to_group::fillParallels(int corpus) {
    enrolmentDialogs().prepare(*z_parallels, QStringLiteral("Tfrm_add_to_group.parallels"));
    z_parallels->param(QStringLiteral("on_date")).setText(onDate());
    z_parallels->param(QStringLiteral("corpus")).setInteger(corpus);
    enrolmentDialogs().open(*z_parallels);
    fillTabsFromRows(*ae_page_class, *z_parallels, QStringLiteral("paralel"), QStringLiteral("paralel"));
    if (ae_page_class->count() == 0) {
        const QSignalBlocker quiet(ae_page_class_liter);
        while (ae_page_class_liter->count() > 0) ae_page_class_liter->removeTab(0);
        z_struct->close();
        warning(QStringLiteral("Не удалось найти информацию о имеющихся классах в школе. Выберите другую дату и "
                               "повторите попытку."));
        return false;
    }
    const QSignalBlocker quiet(ae_page_class);
    ae_page_class->setCurrentIndex(0);
    return true;
}

void Tfrm_add_to_group::fillClasses() {
    enrolmentDialogs().prepare(*z_classes, QStringLiteral("Tfrm_add_to_group.classes"));
    z_classes->param(QStringLiteral("on_date")).setText(onDate());
    z_classes->param(QStringLiteral("paralel_id")).setInteger(ae_page_class->tabData(ae_page_class->currentIndex()).toInt());
    z_classes->param(QStringLiteral("corpus")).setInteger(db_school_corpus->keyValue().toInt());
    enrolmentDialogs().open(*z_classes);
    fillTabsFromRows(*ae_page_class_liter, *z_classes, QStringLiteral("name"), QStringLiteral("class_id"));
    {
        const QSignalBlocker quiet(ae_page_class_liter);
        ae_page_class_liter->setCurrentIndex(0);
    }
    readPupils();
}

void Tfrm_add_to_group::readPupils() {
    z_struct->close();
    if (ae_page_class_liter->count() == 0) return;
    enrolmentDialogs().prepare(*z_struct, QStringLiteral("Tfrm_add_to_group.pupils"));
    z_struct->param(QStringLiteral("on_date")).setText(onDate());
    z_struct->param(QStringLiteral("paralel_id")).setInteger(ae_page_class->tabData(ae_page_class->currentIndex()).toInt());
    z_struct->param(QStringLiteral("class_id"))
        .setInteger(ae_page_class_liter->tabData(ae_page_class_liter->currentIndex()).toInt());
    z_struct->param(QStringLiteral("gr_id")).setInteger(groupId);
    enrolmentDialogs().open(*z_struct);
    grid_struct->setColumnTitle(QStringLiteral("account_id"), QStringLiteral("№ Счета"));
    grid_struct->setColumnTitle(QStringLiteral("last_name"), QStringLiteral("Фамилия"));
    grid_struct->setColumnTitle(QStringLiteral("first_name"), QStringLiteral("Имя"));
    grid_struct->setColumnTitle(QStringLiteral("middle_name"), QStringLiteral("Отчество"));
    ticks_->layOutTicks(QStringLiteral("Выбран"));
}

void Tfrm_add_to_group::db_school_corpusCloseUp() {
    const int chosen = db_school_corpus->keyValue().toInt();
    if (!hasParallels(chosen)) {
        warning(QStringLiteral("Не удалось найти информацию о имеющихся классах в выбранном корпусе. Выберите другую "
                               "дату и повторите попытку."));
        for (z_corpus->first(); !z_corpus->eof(); z_corpus->next())
            if (hasParallels(int(z_corpus->field(QStringLiteral("corpus_id")).asInteger()))) break;
        if (z_corpus->eof()) return;
        const QSignalBlocker quiet(db_school_corpus);
        db_school_corpus->setKeyValue(z_corpus->field(QStringLiteral("corpus_id")).value());
    }
    if (fillParallels(db_school_corpus->keyValue().toInt())) fillClasses();
}

void Tfrm_add_to_group::ae_page_classChange() { fillClasses(); }

void Tfrm_add_to_group::ae_page_class_literChange() { readPupils(); }

void Tfrm_add_to_group::btn_goClick() {
    ticks_->enrol(entryDate, groupId);
    close();
}

}  // namespace api
