#include "dialogs/FrmLogo.h"

#include "notes/RtfPlainText.h"
#include "notes/RtfReader.h"
#include "notes/RtfTextDocument.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QTextBrowser>
#include <QVBoxLayout>

TfrmLogo::TfrmLogo(const QString& pictureFile, const QString& versionText, const QString& updateRtfFile,
                   QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Information"));
    auto* layout = new QVBoxLayout(this);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture"));
    const QPixmap logo(pictureFile);
    if (!logo.isNull())
        picture->setPixmap(logo);
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);

    auto* name = new QLabel(QStringLiteral("kor 3"), this);
    QFont big = name->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.6);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);

    auto* version = new QLabel(versionText, this);
    version->setObjectName(QStringLiteral("Version"));
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);

    // The update text keeps its formatting.
    auto* update = new QTextBrowser(this);
    update->setObjectName(QStringLiteral("UpdateText"));
    QFile file(updateRtfFile);
    if (file.open(QIODevice::ReadOnly)) {
        const TRtfDocument doc = TRtfReader::ReadBytes(file.readAll());
        FUpdateText = RtfPlainText(doc);
        RtfTextDocument::Fill(*update->document(), doc);
    }
    layout->addWidget(update, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(460, 520);
}
