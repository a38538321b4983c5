/*
 * Returns the version compiled in through macros, the patch number becoming Revision.
 */
#include "shell/ProgramVersion.h"

ProgramVersion ProgramVersion::running()
{
    return {VALMORA_VERSION_MAJOR, VALMORA_VERSION_MINOR, VALMORA_VERSION_PATCH};
}
