// The game binary. Start-up lives in App so that tests can drive it too.
#include "app/App.h"

int main(int argc, char** argv) { return ct::App::Main(argc, argv); }
