#include "classlib/forms/Application.h"

#include "classlib/forms/Form.h"
#include "classlib/runtime/ErrorReport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QMessageBox>
#include <QTextBoundaryFinder>

namespace classlib {

TApplication* Application = nullptr;

namespace {

// Tahoma, the face forms are laid out for, made to its metrics: regular and
// bold, as Debian's fonts-wine package installs them.
constexpr const char* FormFaceFiles[] = { "tahoma.ttf", "tahomabd.ttf" };

// The most characters of a message the box shows: a longer one shows its
// beginning and its end around an ellipsis, so that the box fits a screen,
// and the whole message under the box's details.
constexpr qsizetype MaxShownLength = 600;
// A word longer than this many characters (a long entry quoted in the
// message) may break between any two of them, so that it wraps in the box.
constexpr qsizetype MaxUnbrokenWord = 30;
constexpr QChar ZeroWidthSpace(0x200B);

// The grapheme boundary at or before position.
qsizetype BoundaryBefore(const QString& text, qsizetype position)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    if (!finder.isAtBoundary())
        finder.toPreviousBoundary();
    return finder.position();
}

// A long word with a break opportunity between each two of its characters.
QString Breakable(const QString& word)
{
    if (word.size() <= MaxUnbrokenWord)
        return word;
    QString broken;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        if (start > 0)
            broken += ZeroWidthSpace;
        broken += word.mid(start, end - start);
        start = end;
    }
    return broken;
}

// The message as the box shows it: shortened around an ellipsis when very
// long, and with its long words made breakable, so that it wraps and the
// closing words stay in sight.
QString ShownText(QString text)
{
    if (text.size() > MaxShownLength) {
        qsizetype const head = BoundaryBefore(text, MaxShownLength / 2);
        qsizetype const tail = BoundaryBefore(text, text.size() - MaxShownLength / 2);
        text = text.left(head) + QChar(0x2026) + text.mid(tail);
    }
    QString shown;
    qsizetype wordStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text[i].isSpace())
            continue;
        shown += Breakable(text.mid(wordStart, i - wordStart));
        if (i < text.size())
            shown += text[i];
        wordStart = i + 1;
    }
    return shown;
}

}

TApplication::TApplication() : TComponent(nullptr) { Application = this; }

TApplication::~TApplication()
{
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize(const char* programPath)
{
    SetProgramPath(programPath);
    SetErrorReport(&TApplication::ShowException);
    RegisterFormFaces(WineFontFolder);
}

int TApplication::RegisterFormFaces(const std::string& folder)
{
    QDir const directory(QString::fromStdString(folder));
    int registered = 0;
    for (const char* file : FormFaceFiles) {
        QString const path = directory.filePath(file);
        if (QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0)
            ++registered;
    }
    return registered;
}

void TApplication::Run()
{
    if (m_mainForm != nullptr)
        m_mainForm->Show();
    QApplication::exec();
}

void TApplication::ShowException(const std::string& message)
{
    // A modal box: its own event loop keeps the timers ticking behind it.
    QString const text = QString::fromStdString(ErrorReportText(message));
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(ProgramName()), ShownText(text), QMessageBox::Ok,
        QApplication::activeWindow());
    // The details scroll in a box of their own, so the whole text fits too.
    if (text.size() > MaxShownLength)
        box.setDetailedText(text);
    box.exec();
}

}
