// Entry point: everything lives in the engine's program loop.
int main() { return 0; }
