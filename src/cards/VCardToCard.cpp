#include "VCardToCard.h"

#include "ClassPath.h"
#include "NoteDate.h"
#include "PersonName.h"
#include "Utf8Text.h"

#include <algorithm>
#include <optional>
#include <span>

namespace zanvoro {
namespace {

using Bytes = QByteArrayView;

constexpr Bytes kNone("\xE6\x97\xA0"); // 无
enum Field { Name, Company, Post, Telephone, Address, Zip, Email, Http, Fax, Mobile, CardMemo };

void append(std::string& to, Bytes bytes) {
    to.append(bytes.data(), std::size_t(bytes.size()));
}

// A value without its backslash escapes: "\\", "\;", "\," and "\:" (which some writers put
// before a colon) stand for the character; "\n" and "\N" for a line break, except in 2.1, which
// writes line breaks in quoted-printable and keeps "\n" as it is. Any other backslash stays.
void unescape(Bytes text, VCardVersion version, std::string& out) {
    out.clear();
    if (!text.contains('\\')) {
        out.assign(text.data(), std::size_t(text.size()));
        return;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const char next = text[i + 1];
        if (next == '\\' || next == ';' || next == ',' || next == ':') {
            out += next;
            ++i;
        } else if (version != VCardVersion::V21 && (next == 'n' || next == 'N')) {
            out += '\n';
            ++i;
        } else {
            out += c;
        }
    }
}

// The pieces between the separators that are not escaped, each unescaped.
std::vector<std::string> split(Bytes text, char separator, VCardVersion version) {
    std::vector<std::string> pieces;
    qsizetype start = 0;
    const auto add = [&](qsizetype end) {
        pieces.emplace_back();
        unescape(text.sliced(start, end - start), version, pieces.back());
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == separator) {
            add(i);
            start = i + 1;
        }
    }
    add(text.size());
    return pieces;
}

Bytes view(const std::string& text) {
    return {text.data(), qsizetype(text.size())};
}

// A type in lower case as the toolkit writes it, without its blanks.
std::string lowerType(Bytes type) {
    const Bytes trimmed = Utf8Text::trimmed(type);
    if (!Utf8Text::isAscii(trimmed)) {
        const QByteArray lower = QString::fromUtf8(trimmed).toLower().toUtf8();
        return std::string(lower.constData(), std::size_t(lower.size()));
    }
    std::string out(trimmed.data(), std::size_t(trimmed.size()));
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

// A type as the remark names it; the types that say nothing to the reader give nothing.
Bytes typeLabel(const std::string& type) {
    static constexpr std::pair<Bytes, Bytes> kLabels[]{
        {"work", "工作"}, {"home", "住宅"},    {"cell", "手机"},
        {"fax", "传真"},  {"pager", "寻呼机"}, {"video", "视频"},
    };
    static constexpr Bytes kSilent[]{"voice", "pref", "internet", "x400", "text"};
    const Bytes name = view(type);
    for (const Bytes silent : kSilent)
        if (silent == name)
            return {};
    for (const auto& [known, label] : kLabels)
        if (known == name)
            return label;
    return name;
}

// An address of any program in one line: the parts in the order of the address's language.
std::string addressText(const std::vector<std::string>& parts) {
    auto part = [&parts](std::size_t i) {
        return i < parts.size() ? Utf8Text::trimmed(view(parts[i])) : Bytes();
    };
    if (!part(0).isEmpty() || !part(1).isEmpty() || !part(3).isEmpty() || !part(4).isEmpty() ||
        !part(6).isEmpty()) {
        bool han = false;
        for (const std::string& piece : parts)
            han = han || Utf8Text::hasHan(view(piece));
        static constexpr std::size_t kChinese[]{6, 4, 3, 2, 1, 0};
        static constexpr std::size_t kOther[]{0, 1, 2, 3, 4, 6};
        std::string out;
        for (const std::size_t i : han ? std::span(kChinese) : std::span(kOther)) {
            if (part(i).isEmpty())
                continue;
            if (!han && !out.empty())
                out += ", ";
            append(out, part(i));
        }
        return out;
    }
    return parts.size() > 2 ? parts[2] : std::string();
}

std::string organisation(const std::vector<std::string>& parts) {
    std::string out;
    bool first = true;
    for (const std::string& part : parts) {
        if (Utf8Text::isBlank(view(part)))
            continue;
        if (!first)
            out += ' ';
        out += part;
        first = false;
    }
    return out;
}

class Conversion {
public:
    Conversion(const VCardBytes& vcard, ImportedCardBytes& card)
        : m_vcard(vcard)
        , m_card(card) {}

    void run() {
        m_card.line = m_vcard.line;
        m_card.problems.clear();
        m_card.classPath.clear();
        m_card.notes.clear();
        m_card.uid.clear();
        for (std::string& field : m_card.fields)
            field.clear();
        name();
        firstAndRest("ORG", "公司", m_card.fields[Company],
                     [this](const VCardBytes::Property& p) { return organisation(parts(p)); });
        firstAndRest("TITLE", "职称", m_card.fields[Post],
                     [this](const VCardBytes::Property& p) { return text(p); });
        telephones();
        firstAndRest("EMAIL", "电子邮件", m_card.fields[Email],
                     [this](const VCardBytes::Property& p) { return trimmedText(p); });
        firstAndRest("URL", "网址", m_card.fields[Http],
                     [this](const VCardBytes::Property& p) { return trimmedText(p); });
        addresses();
        categories();
        notes();
        if (const VCardBytes::Property* uid = first("UID"))
            m_card.uid = trimmedText(*uid);
        remark();
        for (std::size_t i = 0; i < m_card.fields.size(); ++i)
            if (m_card.fields[i].empty() && i != Name)
                append(m_card.fields[i], kNone);
    }

private:
    Bytes nameOf(const VCardBytes::Property& p) const { return m_vcard.view(p.name); }

    const VCardBytes::Property* first(Bytes name) const {
        for (const VCardBytes::Property& p : m_vcard.properties)
            if (nameOf(p) == name)
                return &p;
        return nullptr;
    }

    std::string text(const VCardBytes::Property& p) const {
        std::string out;
        unescape(m_vcard.view(p.value), m_vcard.version, out);
        return out;
    }
    std::string trimmedText(const VCardBytes::Property& p) const {
        const std::string all = text(p);
        const Bytes trimmed = Utf8Text::trimmed(view(all));
        return std::string(trimmed.data(), std::size_t(trimmed.size()));
    }
    std::vector<std::string> parts(const VCardBytes::Property& p) const {
        return split(m_vcard.view(p.value), ';', m_vcard.version);
    }

    // The TYPE values in lower case: "TYPE=work,voice", "TYPE=work;TYPE=voice" and "WORK;VOICE"
    // alike, a quoted list "TYPE=\"work,voice\"" too.
    std::vector<std::string> types(const VCardBytes::Property& p) const {
        std::vector<std::string> types;
        for (qsizetype i = 0; i < p.parameterCount; ++i) {
            const VCardBytes::Parameter& parameter = m_vcard.parameters[std::size_t(p.firstParameter + i)];
            if (m_vcard.view(parameter.name) != "TYPE")
                continue;
            for (qsizetype v = 0; v < parameter.valueCount; ++v) {
                const Bytes value = m_vcard.view(m_vcard.values[std::size_t(parameter.firstValue + v)]);
                if (!value.contains(',')) {
                    if (!value.isEmpty())
                        types.push_back(lowerType(value));
                    continue;
                }
                for (qsizetype from = 0; from <= value.size();) {
                    qsizetype comma = value.indexOf(',', from);
                    if (comma < 0)
                        comma = value.size();
                    if (comma > from)
                        types.push_back(lowerType(value.sliced(from, comma - from)));
                    from = comma + 1;
                }
            }
        }
        return types;
    }

    void addRemark(Bytes what, const VCardBytes::Property& p, Bytes value) {
        std::string line(what.data(), std::size_t(what.size()));
        std::vector<Bytes> labels;
        const std::vector<std::string> all = types(p);
        for (const std::string& type : all) {
            const Bytes label = typeLabel(type);
            if (!label.isEmpty() && std::find(labels.begin(), labels.end(), label) == labels.end())
                labels.push_back(label);
        }
        if (!labels.empty()) {
            line += "（";
            for (std::size_t i = 0; i < labels.size(); ++i) {
                if (i > 0)
                    line += ',';
                append(line, labels[i]);
            }
            line += "）";
        }
        line += "：";
        append(line, value);
        m_remark.push_back(std::move(line));
    }

    void name() {
        std::string& name = m_card.fields[Name];
        if (const VCardBytes::Property* fn = first("FN"))
            name = text(*fn);
        if (Utf8Text::isBlank(view(name))) {
            if (const VCardBytes::Property* n = first("N")) {
                const std::vector<std::string> pieces = parts(*n);
                auto piece = [&pieces](std::size_t i) {
                    return i < pieces.size() ? QString::fromUtf8(Utf8Text::trimmed(view(pieces[i])))
                                             : QString();
                };
                const QByteArray joined = PersonName::join(piece(0), piece(1)).toUtf8();
                name.assign(joined.constData(), std::size_t(joined.size()));
            }
        }
        // A company's own card (a service number, say) has only ORG: phones show it by that name.
        if (Utf8Text::isBlank(view(name))) {
            for (const VCardBytes::Property& p : m_vcard.properties) {
                if (nameOf(p) != "ORG")
                    continue;
                name = organisation(parts(p));
                if (!Utf8Text::isBlank(view(name)))
                    break;
            }
        }
        if (Utf8Text::isBlank(view(name)))
            m_card.problems.append(QStringLiteral("这张名片既没有姓名也没有公司名称，不能导入！"));
    }

    template <typename ValueOf>
    void firstAndRest(Bytes property, Bytes what, std::string& field, ValueOf valueOf) {
        for (const VCardBytes::Property& p : m_vcard.properties) {
            if (nameOf(p) != property)
                continue;
            std::string value = valueOf(p);
            if (Utf8Text::isBlank(view(value)))
                continue;
            if (field.empty())
                field = std::move(value);
            else
                addRemark(what, p, view(value));
        }
    }

    // A property of a kind that may fill a field, with what is asked of it worked out once.
    struct Candidate {
        const VCardBytes::Property* property;
        std::string value;
        std::vector<std::string> types;
        std::vector<std::string> parts;

        bool has(const char* type) const {
            return std::find(types.begin(), types.end(), type) != types.end();
        }
    };

    // Takes the first of `candidates` that `wanted` accepts out of the list.
    template <typename Wanted>
    static std::optional<Candidate> take(std::vector<Candidate>& candidates, Wanted wanted) {
        for (auto i = candidates.begin(); i != candidates.end(); ++i) {
            if (wanted(*i)) {
                Candidate taken = std::move(*i);
                candidates.erase(i);
                return taken;
            }
        }
        return std::nullopt;
    }

    void telephones() {
        std::vector<Candidate> tels;
        for (const VCardBytes::Property& p : m_vcard.properties) {
            if (nameOf(p) != "TEL")
                continue;
            std::string number = trimmedText(p);
            if (number.size() >= 4 && view(number).first(4).compare("tel:", Qt::CaseInsensitive) == 0)
                number.erase(0, 4);
            if (!number.empty())
                tels.push_back({&p, std::move(number), types(p), {}});
        }
        auto isLine = [](const Candidate& c) { return !c.has("cell") && !c.has("fax") && !c.has("pager"); };
        auto mobile = take(tels, [](const Candidate& c) { return c.has("cell"); });
        auto fax = take(tels, [](const Candidate& c) { return c.has("fax"); });
        auto office = take(tels, [&](const Candidate& c) { return isLine(c) && c.has("work"); });
        if (!office)
            office = take(tels, isLine);
        if (mobile)
            m_card.fields[Mobile] = std::move(mobile->value);
        if (fax)
            m_card.fields[Fax] = std::move(fax->value);
        if (office)
            m_card.fields[Telephone] = std::move(office->value);
        for (const Candidate& rest : tels)
            addRemark("电话", *rest.property, view(rest.value));
    }

    void addresses() {
        std::vector<Candidate> adrs;
        for (const VCardBytes::Property& p : m_vcard.properties) {
            if (nameOf(p) != "ADR")
                continue;
            std::vector<std::string> pieces = parts(p);
            bool blank = true;
            for (const std::string& piece : pieces)
                blank = blank && Utf8Text::isBlank(view(piece));
            if (!blank)
                adrs.push_back({&p, {}, types(p), std::move(pieces)});
        }
        auto chosen = take(adrs, [](const Candidate& c) { return c.has("work"); });
        if (!chosen && !adrs.empty()) {
            chosen = std::move(adrs.front());
            adrs.erase(adrs.begin());
        }
        auto zip = [](const Candidate& c) {
            return c.parts.size() > 5 ? Utf8Text::trimmed(view(c.parts[5])) : Bytes();
        };
        if (chosen) {
            m_card.fields[Address] = addressText(chosen->parts);
            append(m_card.fields[Zip], zip(*chosen));
        }
        for (const Candidate& rest : adrs) {
            std::string text = addressText(rest.parts);
            if (!zip(rest).isEmpty()) {
                text += " 邮编：";
                append(text, zip(rest));
            }
            addRemark("地址", *rest.property, Utf8Text::trimmed(view(text)));
        }
    }

    // The first category that names a class is the card's class path (ClassPath); the others go to the
    // remark in one line.
    void categories() {
        std::string others;
        for (const VCardBytes::Property& p : m_vcard.properties) {
            if (nameOf(p) != "CATEGORIES")
                continue;
            for (const std::string& item : split(m_vcard.view(p.value), ',', m_vcard.version)) {
                const Bytes trimmed = Utf8Text::trimmed(view(item));
                if (trimmed.isEmpty())
                    continue;
                if (m_card.classPath.empty()) { // an item of nothing but "/" and blanks names no class
                    for (const std::string& name : ClassPath::names(trimmed))
                        if (const Bytes kept = Utf8Text::trimmed(view(name)); !kept.isEmpty())
                            ClassPath::append(m_card.classPath, kept);
                    continue;
                }
                others += others.empty() ? "其他分类：" : ",";
                append(others, trimmed);
            }
        }
        if (!others.empty())
            m_remark.push_back(std::move(others));
    }

    void notes() {
        for (const VCardBytes::Property& p : m_vcard.properties) {
            if (nameOf(p) != "X-ZANVORO-NOTE")
                continue;
            std::string date;
            for (qsizetype i = 0; i < p.parameterCount && date.empty(); ++i) {
                const VCardBytes::Parameter& parameter =
                    m_vcard.parameters[std::size_t(p.firstParameter + i)];
                if (m_vcard.view(parameter.name) != "DATE" || parameter.valueCount == 0)
                    continue;
                const QByteArray stored =
                    NoteDate::fromVCard(
                        QString::fromUtf8(m_vcard.view(m_vcard.values[std::size_t(parameter.firstValue)])))
                        .toUtf8();
                date.assign(stored.constData(), std::size_t(stored.size()));
                break;
            }
            m_card.notes.emplace_back(std::move(date), text(p));
        }
    }

    // The NOTEs, then every value that had no field of its own, a line each; line breaks as the
    // card database keeps them (CR LF).
    void remark() {
        std::string joined;
        bool firstLine = true;
        const auto add = [&](Bytes line) {
            if (!firstLine)
                joined += '\n';
            append(joined, line);
            firstLine = false;
        };
        for (const VCardBytes::Property& p : m_vcard.properties)
            if (nameOf(p) == "NOTE")
                add(view(text(p)));
        for (const std::string& line : m_remark)
            add(view(line));
        std::string& memo = m_card.fields[CardMemo];
        memo.clear();
        for (std::size_t i = 0; i < joined.size(); ++i) {
            if (joined[i] == '\r' && i + 1 < joined.size() && joined[i + 1] == '\n')
                continue;
            if (joined[i] == '\n')
                memo += '\r';
            memo += joined[i];
        }
    }

    const VCardBytes& m_vcard;
    ImportedCardBytes& m_card;
    std::vector<std::string> m_remark;
};

} // namespace

void VCardToCard::convert(const VCardBytes& vcard, ImportedCardBytes& card) {
    Conversion(vcard, card).run();
}

ImportedCard VCardToCard::convert(const VCard& vcard) {
    VCardBytes bytes;
    bytes.version = vcard.version;
    bytes.line = vcard.line;
    for (const VCardProperty& property : vcard.properties) {
        VCardBytes::Property read;
        read.group = bytes.keep(property.group.toUtf8());
        read.name = bytes.keep(property.name.toUtf8());
        read.firstParameter = qsizetype(bytes.parameters.size());
        for (const VCardParameter& parameter : property.parameters) {
            VCardBytes::Parameter kept;
            kept.name = bytes.keep(parameter.name.toUtf8());
            kept.firstValue = qsizetype(bytes.values.size());
            kept.valueCount = parameter.values.size();
            for (const QString& value : parameter.values)
                bytes.values.push_back(bytes.keep(value.toUtf8()));
            bytes.parameters.push_back(kept);
        }
        read.parameterCount = qsizetype(bytes.parameters.size()) - read.firstParameter;
        read.value = bytes.keep(property.value.toUtf8());
        read.binary = property.binary;
        read.line = property.line;
        bytes.properties.push_back(read);
    }
    ImportedCardBytes made;
    convert(bytes, made);

    ImportedCard imported;
    imported.line = made.line;
    imported.problems = made.problems;
    imported.uid = QString::fromStdString(made.uid);
    CardRecord& card = imported.card;
    for (std::size_t i = 0; i < made.fields.size(); ++i)
        card.*CardRecord::textColumns()[i].field = QString::fromStdString(made.fields[i]);
    if (!made.classPath.empty())
        card.classPath = ClassPath::split(view(made.classPath));
    for (const auto& [date, text] : made.notes)
        card.notes.append({QString::fromStdString(date), QString::fromStdString(text)});
    return imported;
}

} // namespace zanvoro
