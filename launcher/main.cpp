// The launcher program.
#include "Unit1.h"

int main(int argc, char** argv) { return LauncherMain(argc, argv); }
