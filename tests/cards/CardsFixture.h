#pragma once

#include "Controls.h"
#include "TDM.h"
#include "TempDir.h"

#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>

namespace zanvoro::test {

// A fresh card database on the shared connection, with helpers to put cards and classes in and
// read cards back.
class CardsFixture : public ::testing::Test {
protected:
    CardsFixture();

    // One card from column → value; ID is given by the caller or left to the engine.
    void addCard(const QVariantMap& columns);
    void addClass(int id, int parent, const QString& name);
    // Every column of the card numbered id, by column name.
    QVariantMap card(int id);
    QList<int> cardNumbers();

    TempDir dir;
    TDM dm{dir.path()};
};

// One window of the cards' layer on the fixture's database (the test makes it), and its controls
// by name.
template <class Window> class CardsWindowFixture : public CardsFixture {
protected:
    template <class T> T* the(const char* name) const { return control<T>(window.get(), name); }

    std::unique_ptr<Window> window;
};

} // namespace zanvoro::test
