// Loads like any library but offers no monitor entry point.
extern "C" int NotAMonitor() {
    return 0;
}
