#pragma once

#include "ClassTree.h"
#include "Random.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <vector>

namespace zanvoro::bench {

// Fills a new card database with made-up but plausible cards: Chinese and some Latin names,
// companies, posts, telephone, fax and mobile numbers, addresses with their postal codes taken
// from the database's own postal code table, e-mail and web addresses, a class from a generated
// class tree, and here and there "无", a null or a memo. The same options always give the same
// database.
class CardGenerator {
public:
    struct Options {
        int cards = 0;
        int classes = 50;
        int bigSubtree = 0; // descendants of class 1, 0 for none
    };

    explicit CardGenerator(Options options);

    // Makes the card database at filePath and writes the class tree and the cards in one
    // transaction. Raises AppError when the file exists, DbError on engine errors.
    void createDatabase(const QString& filePath);

private:
    struct Region {
        QString address; // province and district
        QString zip;
        QString areaCode;
    };
    struct Person {
        QString name;
        QString mailUser;
        bool latin = false;
    };
    struct Company {
        QString name;
        QString domain;
    };

    void loadRegions(QSqlDatabase db);
    void writeCards(QSqlDatabase db);
    Person person();
    Company company(bool latin);
    QString post(bool latin);
    QString telephone(const Region& region);
    QString mobile();
    QString address(const Region& region);
    QString mailAddress(const Person& person, const Company& company);
    QString digits(int count);
    // value, or now and then "无" or null, at the given rates per thousand
    QVariant sometimes(const QString& value, int nonePerMille, int nullPerMille);

    Options m_options;
    Random m_random;
    ClassTree m_classes;
    std::vector<Region> m_regions;
};

} // namespace zanvoro::bench
