#include "CardTextReader.h"

#include "ScanText.h"

#include <algorithm>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/osdetect.h>
#include <tesseract/resultiterator.h>

namespace zanvoro {
namespace {

bool askCancelled(void* cancelled, int /*words*/) {
    const auto& ask = *static_cast<const std::function<bool()>*>(cancelled);
    return ask && ask();
}

bool load(tesseract::TessBaseAPI& engine, const char* languages) {
    if (engine.Init(nullptr, languages, tesseract::OEM_LSTM_ONLY) != 0)
        return false;
    engine.SetVariable("debug_file", "/dev/null");
    engine.SetVariable("preserve_interword_spaces", "1");
    return true;
}

} // namespace

CardTextReader::CardTextReader()
    : m_horizontal(std::make_unique<tesseract::TessBaseAPI>())
    , m_vertical(std::make_unique<tesseract::TessBaseAPI>())
    , m_orientation(std::make_unique<tesseract::TessBaseAPI>()) {
    m_ready = load(*m_horizontal, "chi_sim+eng");
    m_verticalReady = m_ready && load(*m_vertical, "chi_sim_vert+chi_sim");
    if (m_ready && m_orientation->Init(nullptr, "osd", tesseract::OEM_TESSERACT_ONLY) == 0) {
        m_orientation->SetVariable("debug_file", "/dev/null");
        m_orientation->SetPageSegMode(tesseract::PSM_OSD_ONLY);
        m_orientationReady = true;
    }
}

CardTextReader::~CardTextReader() {
    m_horizontal->End();
    m_vertical->End();
    m_orientation->End();
}

bool CardTextReader::ready() const {
    return m_ready;
}

int CardTextReader::orientation(const QImage& grey) {
    if (!m_orientationReady)
        return 0;
    m_orientation->SetImage(grey.constBits(), grey.width(), grey.height(), 1,
                            static_cast<int>(grey.bytesPerLine()));
    m_orientation->SetSourceResolution(300);
    int degrees = 0;
    float confidence = 0;
    const char* script = nullptr;
    float scriptConfidence = 0;
    const bool found =
        m_orientation->DetectOrientationScript(&degrees, &confidence, &script, &scriptConfidence);
    m_orientation->Clear();
    // The engine gives the turn that makes the picture upright, counter-clockwise.
    if (!found || confidence < 2.0f)
        return 0;
    return (360 - degrees) % 360;
}

QList<TextLine> CardTextReader::lines(const QImage& grey, const std::function<bool()>& cancelled) {
    return read(*m_horizontal, grey, false, cancelled);
}

QList<TextLine> CardTextReader::verticalLines(const QImage& grey, const std::function<bool()>& cancelled) {
    if (!m_verticalReady)
        return {};
    return read(*m_vertical, grey, true, cancelled);
}

QList<TextLine> CardTextReader::read(tesseract::TessBaseAPI& engine, const QImage& grey, bool vertical,
                                     const std::function<bool()>& cancelled) {
    m_lastConfidence = 0;
    engine.SetPageSegMode(vertical ? tesseract::PSM_SINGLE_BLOCK_VERT_TEXT : tesseract::PSM_AUTO);
    engine.SetImage(grey.constBits(), grey.width(), grey.height(), 1, static_cast<int>(grey.bytesPerLine()));
    engine.SetSourceResolution(300);
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = &askCancelled;
    monitor.cancel_this = const_cast<std::function<bool()>*>(&cancelled);
    QList<TextLine> result;
    if (engine.Recognize(&monitor) != 0 || (cancelled && cancelled())) {
        engine.Clear();
        return result;
    }
    m_lastConfidence = engine.MeanTextConf();
    std::unique_ptr<tesseract::ResultIterator> line(engine.GetIterator());
    if (line) {
        do {
            const std::unique_ptr<char[]> text(line->GetUTF8Text(tesseract::RIL_TEXTLINE));
            if (!text)
                continue;
            TextLine found;
            found.text = ScanText::tidy(QString::fromUtf8(text.get()));
            if (found.text.isEmpty())
                continue;
            int left = 0, top = 0, right = 0, bottom = 0;
            line->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom);
            found.box = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
            found.vertical = vertical;
            found.size = vertical ? found.box.width() : found.box.height();
            found.confidence = line->Confidence(tesseract::RIL_TEXTLINE);
            result.append(found);
        } while (line->Next(tesseract::RIL_TEXTLINE));
    }
    engine.Clear();
    return result;
}

} // namespace zanvoro
