#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace zanvoro {

// A dated note of a card (a row of NoteCard): the date as the card database stores it,
// "yyyy-MM-dd HH:mm:ss" (empty for a note without one), and the text.
struct CardNote {
    QString date;
    QString text;

    bool operator==(const CardNote&) const = default;
};

// A card as it travels in and out of the program: the NameCard fields, the card's class as the
// path of class names below the root (empty: the root itself), and its dated notes.
struct CardRecord {
    int id = 0;
    QString name;
    QString company;
    QString post;
    QString telephone;
    QString address;
    QString zip;
    QString email;
    QString http;
    QString fax;
    QString mobile;
    QString cardMemo;
    QStringList classPath;
    QList<CardNote> notes;

    bool operator==(const CardRecord&) const = default;

    // The NameCard text columns, by name, and the field of each.
    struct Column {
        const char* name;
        QString CardRecord::*field;
    };
    static const std::array<Column, 11>& textColumns();
};

} // namespace zanvoro
