// Gives the test-only dialog of the fixture its meta-object.
#include "FrmHijunFixture.h"

#include "moc_FrmHijunFixture.cpp"
