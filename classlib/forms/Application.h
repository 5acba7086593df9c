// The application object: creates the forms, runs the event loop, and shows
// the errors that escape event handlers in a message box.
#pragma once

#include "classlib/components/Component.h"

#include <new>
#include <string>

namespace classlib {

class TForm;

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // Takes the program's name from its path, installs the message box as
    // the error report, and registers the form faces from WineFontFolder.
    void Initialize(const char* programPath);

    // Where Debian's fonts-wine package installs its faces, which fontconfig
    // does not offer.
    static constexpr const char* WineFontFolder = "/usr/share/wine/fonts";
    // Registers with the application's font database the Tahoma faces
    // (tahoma.ttf, tahomabd.ttf) found in folder, so that "Tahoma", the face
    // forms are laid out for, is that face rather than a substitute. Returns
    // how many it registered; none where the folder lacks them, and the
    // substitute stays. Only the class library's own application does this:
    // a Qt program that uses the library keeps its font database as it is.
    static int RegisterFormFaces(const std::string& folder);

    // Creates a form owned by the application. The reference is set before
    // the form's construction begins, so that the form's own code (its
    // OnCreate, say) can already reach it. The first form is the main form.
    template <typename T>
    void CreateForm(T*& reference)
    {
        void* memory = ::operator new(sizeof(T));
        reference = static_cast<T*>(memory);
        try {
            new (memory) T(this);
        } catch (...) {
            reference = nullptr;
            ::operator delete(memory);
            throw;
        }
        if (m_mainForm == nullptr)
            m_mainForm = reference;
    }


    // Shows the main form and runs the event loop until it closes.
    void Run();

    // The message box of an error: stop icon, an OK button, the program's
    // name as caption, the message with a full stop where it needs one. A
    // long message wraps, breaking a word of more than 30 characters
    // anywhere (zero-width spaces in the box's text); one of more than 600
    // characters shows its first and last 300 around an ellipsis (…), and
    // the whole message under the box's details ("Show Details...").
    static void ShowException(const std::string& message);

private:
    TForm* m_mainForm = nullptr;
};

extern TApplication* Application;

}
