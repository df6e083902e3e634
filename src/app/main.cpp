// Start-up lives in the app library so that tests can drive it too.
int main() { return 0; }
