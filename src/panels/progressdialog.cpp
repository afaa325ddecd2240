/*
 * Runs the ambient-occlusion bake while one shared window shows its progress. The bake reports its
 * percentage to the callback in bake(), which updates the bar, lets waiting events run and answers
 * whether to go on. A click on Cancel arrives among those events and reaches reject(), which sets
 * the flag the callback then reads.
 */
#include "progressdialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

ProgressDialog* ProgressDialog::instance()
{
    static ProgressDialog* dialog = new ProgressDialog;
    return dialog;
}

ProgressDialog::ProgressDialog()
{
    setObjectName(QStringLiteral("progressDialog"));
    // The bar and the button side by side: the window stays 60 pixels high.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("progressBar"));
    bar->setRange(0, 100);
    bar->setValue(0);
    layout->addWidget(bar);
    auto* cancel = new QPushButton(tr("Cancel"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel, &QPushButton::clicked, this, &ProgressDialog::reject);
    layout->addWidget(cancel);
    setWindowTitle(tr("Work in progress"));
    resize(200, 60);
}

void ProgressDialog::setProgress(int percent)
{
    ProgressDialog* dialog = instance();
    dialog->show();
    dialog->bar->setValue(percent);
    dialog->updateGeometry();
    dialog->update();
    if (percent == 100)
        dialog->hide();
}

int ProgressDialog::progress() const
{
    return bar->value();
}

// Qt sends Escape and the close box here too, so these ways of closing also set the flag before
// the base class hides the window.
void ProgressDialog::reject()
{
    cancelRequested = true;
    QDialog::reject();
}

BakeOutcome ProgressDialog::bake(Mesh& part, int width, int height, int precision)
{
    ProgressDialog* dialog = instance();
    // The flag may still be set from an earlier bake, which would stop this one at its first
    // report.
    dialog->cancelRequested = false;
    // Set before setProgress() shows the window, as Qt applies a new modality when a window is
    // next shown.
    dialog->setWindowModality(Qt::ApplicationModal);
    const BakeOutcome outcome =
        bakeAmbientOcclusion(part, width, height, precision, [dialog](int percent) {
            setProgress(percent);
            // Without this a click on Cancel would wait until the bake was over. At 100 the window
            // is already hidden.
            if (percent < 100)
                QCoreApplication::processEvents();
            return !dialog->cancelRequested;
        });
    dialog->setWindowModality(Qt::NonModal);
    return outcome;
}

QString ProgressDialog::outcomeMessage(BakeStatus status)
{
    switch (status) {
    case BakeStatus::Baked:
        return tr("ambient occlusion baked");
    case BakeStatus::NoTextureCoordinates:
        return tr("no ambient occlusion: this part has no texture coordinates");
    case BakeStatus::NoTriangles:
        return tr("no ambient occlusion: this part has no whole triangle");
    case BakeStatus::Cancelled:
        return tr("ambient occlusion cancelled");
    case BakeStatus::Failed:
        return tr("no ambient occlusion: the graphics driver could not render it");
    }
    return {};
}
