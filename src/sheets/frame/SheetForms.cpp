#include "sheets/frame/SheetForms.h"

#include "foundation/MduMain.h"

namespace SheetForms {

void Register()
{
}

} // namespace SheetForms
