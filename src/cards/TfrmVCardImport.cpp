/*
 * Reads the given vCard files in the background with VCardReading, shows the cards found and the
 * problems met, and imports them on 导入, with a choice to skip or update cards that match existing
 * ones. Progress arrives through showProgress; on finish, readingFinished takes the result into
 * m_import and showPlan fills the card table, the problem list and the summary. importClick
 * applies m_import in one call, and done stops the reading however the dialog closes.
 */
#include "TfrmVCardImport.h"

#include "AppError.h"
#include "AppFonts.h"
#include "ErrorDisplay.h"
#include "MessageBoxes.h"
#include "PlannedCardsModel.h"
#include "ProgressLine.h"
#include "VCardReading.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zanvoro {

TfrmVCardImport::TfrmVCardImport(DbConnection& connection, const QStringList& files, QWidget* parent)
    : QDialog(parent)
    , m_reading(new VCardReading(connection, files, this)) {
    buildWindow();
    connect(btnImport, &QPushButton::clicked, this, &TfrmVCardImport::importClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_reading, &VCardReading::progressed, this, &TfrmVCardImport::showProgress);
    // A restarted reading puts the progress line back to zero.
    connect(m_reading, &VCardReading::restarted, this, [this] { showProgress(0, 0, 0); });
    connect(m_reading, &VCardReading::finished, this, &TfrmVCardImport::readingFinished);
    // 导入 stays disabled until showPlan finds an import that can be applied and has cards.
    btnImport->setEnabled(false);
    showProgress(0, 0, 0);
    m_reading->start();
}

TfrmVCardImport::~TfrmVCardImport() = default;

bool TfrmVCardImport::isReading() const {
    return m_reading->isBusy();
}

// accept and reject both end in done, so the reading is stopped before the dialog closes in every
// case.
void TfrmVCardImport::done(int result) {
    m_reading->stop();
    QDialog::done(result);
}

void TfrmVCardImport::buildWindow() {
    setWindowTitle(QStringLiteral("导入vCard"));
    setFont(AppFonts::song(13));
    resize(760, 520);
    auto* layout = new QVBoxLayout(this);

    m_progress = new ProgressLine(QStringLiteral("lblSummary"), QStringLiteral("读取进度"), this);
    lblSummary = m_progress->text();
    ProBar1 = m_progress->bar();
    layout->addWidget(m_progress);
    lblRefused = new QLabel(this);
    lblRefused->setObjectName(QStringLiteral("lblRefused"));
    lblRefused->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    lblRefused->setWordWrap(true);
    // Hidden until showPlan finds a problem that refuses a file.
    lblRefused->hide();
    layout->addWidget(lblRefused);

    tblCards = new QTableView(this);
    tblCards->setObjectName(QStringLiteral("tblCards"));
    tblCards->setAccessibleName(QStringLiteral("找到的名片"));
    tblCards->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblCards->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblCards->verticalHeader()->setDefaultSectionSize(22);
    tblCards->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(tblCards, 3);

    auto* lblProblems = new QLabel(QStringLiteral("发现的问题："), this);
    layout->addWidget(lblProblems);
    // One row per problem, with the columns file, line and message.
    tblProblems = new QTableWidget(0, 3, this);
    tblProblems->setObjectName(QStringLiteral("tblProblems"));
    tblProblems->setAccessibleName(QStringLiteral("发现的问题"));
    tblProblems->setHorizontalHeaderLabels(
        {QStringLiteral("文件"), QStringLiteral("行"), QStringLiteral("问题")});
    tblProblems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblProblems->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(tblProblems, 1);

    auto* matches = new QGroupBox(QStringLiteral("与已有名片相同的名片"), this);
    auto* matchesLayout = new QHBoxLayout(matches);
    rbSkip = new QRadioButton(QStringLiteral("跳过"), matches);
    rbSkip->setObjectName(QStringLiteral("rbSkip"));
    rbSkip->setChecked(true);
    rbUpdate = new QRadioButton(QStringLiteral("更新"), matches);
    rbUpdate->setObjectName(QStringLiteral("rbUpdate"));
    matchesLayout->addWidget(rbSkip);
    matchesLayout->addWidget(rbUpdate);
    matchesLayout->addStretch(1);
    layout->addWidget(matches);

    auto* buttons = new QHBoxLayout;
    btnImport = new QPushButton(QStringLiteral("导入"), this);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    btnImport->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch(1);
    buttons->addWidget(btnImport);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
}

void TfrmVCardImport::showProgress(qint64 cards, qint64 bytesRead, qint64 bytes) {
    m_progress->showProgress(QStringLiteral("正在读取文件，已找到%1张名片……").arg(cards), bytesRead, bytes);
}

void TfrmVCardImport::readingFinished() {
    ProBar1->hide();
    // A null result means the reading failed; its error is shown, and showPlan then shows the
    // failure summary.
    m_import = m_reading->take();
    if (!m_import)
        ErrorDisplay::show(m_reading->error());
    showPlan();
}

void TfrmVCardImport::showPlan() {
    if (!m_import) {
        lblSummary->setText(QStringLiteral("读取文件时出错，没有可以导入的名片。"));
        btnImport->setEnabled(false);
        return;
    }
    // The model shows *m_import, which as a member lives as long as the dialog.
    m_model = new PlannedCardsModel(*m_import, this);
    tblCards->setModel(m_model);
    tblCards->resizeColumnToContents(0);

    const QList<ImportProblem>& problems = m_import->problems();
    tblProblems->setRowCount(int(problems.size()));
    for (int row = 0; row < problems.size(); ++row) {
        const ImportProblem& problem = problems[row];
        tblProblems->setItem(row, 0, new QTableWidgetItem(problem.file));
        tblProblems->setItem(
            row, 1, new QTableWidgetItem(problem.line > 0 ? QString::number(problem.line) : QString()));
        tblProblems->setItem(row, 2, new QTableWidgetItem(problem.message));
    }

    // With 10 cards of which 3 match, the summary gives 新名片7张 and 相同3张.
    const qsizetype matched = m_import->matchedCount();
    lblSummary->setText(QStringLiteral("共找到%1张名片：新名片%2张，与已有名片相同%3张；发现%4个问题。")
                            .arg(m_import->cardCount())
                            .arg(m_import->cardCount() - matched)
                            .arg(matched)
                            .arg(problems.size()));

    // When the import cannot be applied, the first problem that refuses its file is shown in red
    // with its file and line, and 导入 stays disabled, so nothing is imported.
    if (!m_import->canApply()) {
        for (const ImportProblem& problem : problems) {
            if (!problem.refusesFile)
                continue;
            const QString place = problem.line > 0
                                      ? QStringLiteral("文件%1第%2行：").arg(problem.file).arg(problem.line)
                                      : QStringLiteral("文件%1：").arg(problem.file);
            lblRefused->setText(place + problem.message +
                                QStringLiteral("请改正后再导入，没有导入任何名片。"));
            break;
        }
        lblRefused->show();
        btnImport->setEnabled(false);
    } else {
        // When it can be applied, 导入 is enabled only if at least one card was found.
        btnImport->setEnabled(m_import->cardCount() > 0);
    }
}

void TfrmVCardImport::importClick() {
    ErrorDisplay::guard([this] {
        // Checked again here so a click can never apply an import that cannot be applied.
        if (!m_import || !m_import->canApply())
            return;
        // Matching cards are skipped unless 更新 is checked.
        const VCardImport::Matches matches =
            rbUpdate->isChecked() ? VCardImport::Matches::Update : VCardImport::Matches::Skip;
        VCardImport::Outcome outcome;
        // The wait cursor is restored on both paths; on an AppError the message says no card was
        // imported, and the dialog stays open.
        try {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            outcome = m_import->apply(matches);
            QGuiApplication::restoreOverrideCursor();
        } catch (const AppError& error) {
            QGuiApplication::restoreOverrideCursor();
            MessageBoxes::showFailure(this, QStringLiteral("导入vCard失败，没有导入任何名片！"),
                                      QStringLiteral("错误"), QMessageBox::Critical, error.message());
            return;
        }
        // The counts come from the outcome of apply: cards added, updated and skipped.
        MessageBoxes::show(this,
                           QStringLiteral("导入完成：新增%1张名片，更新%2张，跳过%3张。")
                               .arg(outcome.added)
                               .arg(outcome.updated)
                               .arg(outcome.skipped),
                           QStringLiteral("提示"), QMessageBox::NoIcon);
        accept();
    });
}

} // namespace zanvoro
