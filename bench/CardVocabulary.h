#pragma once

#include <QStringView>
#include <span>

namespace zanvoro::bench {

// A word and its Latin spelling (pinyin for Chinese words), used where a card needs both, such as
// a name and the e-mail address made from it.
struct Word {
    QStringView text;
    QStringView latin;
};

// The word lists the made-up cards are drawn from. Common entries come first.
namespace CardVocabulary {
std::span<const Word> surnames();
std::span<const Word> givenNameCharacters();
std::span<const QStringView> latinFirstNames();
std::span<const QStringView> latinLastNames();
std::span<const Word> companyCities();
std::span<const Word> companyBrands();
std::span<const QStringView> companyTrades();
std::span<const QStringView> latinCompanyTrades();
std::span<const QStringView> companySuffixes();
std::span<const QStringView> posts();
std::span<const QStringView> latinPosts();
std::span<const QStringView> roads();
std::span<const QStringView> buildings();
std::span<const QStringView> mailDomains();
std::span<const QStringView> webSuffixes();
std::span<const QStringView> memos();
std::span<const QStringView> topClassNames();
std::span<const QStringView> subClassNames();
} // namespace CardVocabulary

} // namespace zanvoro::bench
