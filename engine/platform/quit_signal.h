#pragma once

namespace eng {

/// Ctrl+C and SIGTERM as a request to quit, for a headless run that starts no SDL (which would
/// turn them into its quit event): the loop ends as it does on that event, so saves queued are
/// still written.
class QuitSignal {
public:
    /// Catches SIGINT and SIGTERM from now on where nothing else handles or ignores them.
    static void catch_signals();
    /// Puts the previous handlers back.
    static void release_signals();
    /// True once either signal has arrived since `catch_signals`.
    static bool is_raised();
};

}  // namespace eng
