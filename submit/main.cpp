// The score submitter program.
#include "Unit1.h"

int main(int argc, char** argv) { return SubmitMain(argc, argv); }
