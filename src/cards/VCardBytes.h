#pragma once

#include "VCardVersion.h"

#include <QByteArrayView>
#include <string>
#include <vector>

namespace zanvoro {

// One vCard as read, kept as UTF-8 in one buffer: its version, the line of its BEGIN and its
// properties in file order (BEGIN, VERSION and END left out). Each property has its group, its
// name in upper case, its parameters (names in upper case, values as written) and its value,
// decoded to UTF-8 (quoted-printable and character set undone) with its backslash escapes kept.
// A reader fills one of these card after card, so reading a file makes no text for a value.
struct VCardBytes {
    struct Span {
        qsizetype at = 0;
        qsizetype size = 0;
    };
    struct Parameter {
        Span name;
        qsizetype firstValue = 0;
        qsizetype valueCount = 0;
    };
    struct Property {
        Span group;
        Span name;
        Span value;
        qsizetype firstParameter = 0;
        qsizetype parameterCount = 0;
        bool binary = false; // a base64 value (a photo), not decoded
        int line = 0;
    };

    VCardVersion version = VCardVersion::V30;
    int line = 0;
    std::string bytes;
    std::vector<Property> properties;
    std::vector<Parameter> parameters;
    std::vector<Span> values; // of the parameters

    QByteArrayView view(Span span) const { return {bytes.data() + span.at, span.size}; }
    Span keep(QByteArrayView text) {
        const Span span{qsizetype(bytes.size()), text.size()};
        bytes.append(text.data(), std::size_t(text.size()));
        return span;
    }
    void clear() {
        version = VCardVersion::V30;
        line = 0;
        bytes.clear();
        properties.clear();
        parameters.clear();
        values.clear();
    }
};

} // namespace zanvoro
