/*
 * Checks the class registry through its public calls. A class registered by the macro is created
 * by name in any letter case, and an unknown name yields null. A second registration under a name
 * that differs only in case is refused, keeps the first factory and is reported once through the
 * conflict list.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "registry.h"

namespace {

class Tfrm_probe : public QLabel {
public:
    explicit Tfrm_probe(QWidget* parent) : QLabel(parent) { setObjectName(QStringLiteral("frm_probe")); }
};
DORV_REGISTER_CLASS(Tfrm_probe);

TEST(RegistryTest, ClassesAreFoundByNameRegardlessOfCase) {
    for (const QString& name : {QStringLiteral("Tfrm_probe"), QStringLiteral("tfrm_probe"), QStringLiteral("TFRM_PROBE")}) {
        std::unique_ptr<QWidget> w(api::createByClassName(name));
        ASSERT_NE(w, nullptr) << name.toStdString();
        EXPECT_EQ(w->objectName(), QStringLiteral("frm_probe"));
    }
    EXPECT_EQ(api::createByClassName(QStringLiteral("tfrm_missing")), nullptr);
    EXPECT_TRUE(api::registeredClasses().contains(QStringLiteral("Tfrm_probe")));
}

// Two classes under one name: the first stays, the second is refused and reported.
TEST(RegistryTest, ASecondClassUnderARegisteredNameIsRefusedAndReported) {
    // Drains any conflicts left by earlier registrations, so the equality below sees only this
    // test's one.
    api::takeRegistrationConflicts();
    const bool second = api::registerClass(QStringLiteral("TFRM_Probe"), [](QWidget* parent) -> QWidget* {
        auto* other = new QLabel(parent);
        other->setObjectName(QStringLiteral("frm_other"));
        return other;
    });
    EXPECT_FALSE(second);
    std::unique_ptr<QWidget> w(api::createByClassName(QStringLiteral("tfrm_probe")));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QStringLiteral("frm_probe"));
    EXPECT_EQ(api::takeRegistrationConflicts(), QStringList{QStringLiteral("TFRM_Probe")});
    EXPECT_TRUE(api::takeRegistrationConflicts().isEmpty()) << "reported once";
}

}  // namespace
