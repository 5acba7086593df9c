// Builds a form from its description: creates each component by class name,
// owned by the form, places it in its parent before any of its values is
// assigned, assigns the values in description order through the published
// setters (font attributes in place), binds events to the form's handlers
// by name and fills the form's fields. No component raises a resize
// notification while loading; each learns that loading has ended (and takes
// its parent's colour) once all are built.
#pragma once

#include "classlib/forms/FormDescription.h"

namespace classlib {

class TForm;

void LoadForm(TForm& form, const TFormObject& description, std::string_view source, std::string_view className);

// Makes the standard controls known by class name: TButton, TCheckBox,
// TComboBox, TEdit, TFontDialog, TLabel, TPanel, TTimer.
void RegisterStandardClasses();

}
