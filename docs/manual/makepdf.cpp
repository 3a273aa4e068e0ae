// Build tool: renders the user manual (Markdown) into a PDF.
//   makepdf <manual.md> <out.pdf>
// The PDF is written under a temporary name and takes its name only when complete.
// QTextDocument::print adds margins of its own (2 cm) to those of the page layout.
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char** argv)
{
    // No display is needed to lay out text.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: makepdf <manual.md> <out.pdf>\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString target = QString::fromLocal8Bit(argv[2]);

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "makepdf: cannot read %s\n", argv[1]);
        return 1;
    }
    QTextDocument doc;
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setStyleHint(QFont::Serif);
    font.setPointSize(11);
    doc.setDefaultFont(font);
    doc.setMarkdown(QString::fromUtf8(in.readAll()));

    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    {
        QPdfWriter pdf(partial);
        pdf.setTitle(QStringLiteral("Энергоаудит зданий. Руководство пользователя"));
        pdf.setCreator(QStringLiteral("Энергоаудит зданий"));
        pdf.setResolution(300);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                                      QPageLayout::Millimeter));
        doc.print(&pdf);
    }
    QFile out(partial);
    if (!out.open(QIODevice::ReadOnly) || !out.read(5).startsWith("%PDF")) {
        std::fprintf(stderr, "makepdf: no PDF was written\n");
        QFile::remove(partial);
        return 1;
    }
    out.close();
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        std::fprintf(stderr, "makepdf: cannot write %s\n", argv[2]);
        QFile::remove(partial);
        return 1;
    }
    return 0;
}
