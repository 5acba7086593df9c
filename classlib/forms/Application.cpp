#include "classlib/forms/Application.h"

#include "classlib/forms/Form.h"
#include "classlib/runtime/ErrorReport.h"

#include <QApplication>
#include <QMessageBox>

namespace classlib {

TApplication* Application = nullptr;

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
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(ProgramName()),
        QString::fromStdString(ErrorReportText(message)), QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

}
