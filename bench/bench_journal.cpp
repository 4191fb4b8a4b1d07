// The run journal: what keeping it costs a played step, and the wait when a run
// is continued. The run is a recording played as the game played it: by default
// the first-night golden replay (a day and a night), or any recording named by
// NA_JOURNAL_REPLAY (an hour of play: see the README on bench_watch).
//   BM_JournalKeptAsPlayed   the game's own keeping of the journal as a played
//                            run goes (its events, once a second its end and the
//                            state's checksum written out): us_per_step is the
//                            cost of one step of play, the world's step left out
//   BM_JournalSynced         the journal to the disk, as at dusk, dawn and a lost focus
//   BM_ContinueTheRun        Continue: the journal read and the run played again
//                            unseen up to its end; hour_resume_s is the wait after
//                            an hour (216,000 steps) at that pace
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/replay.h"
#include "app/run_journal.h"
#include "app/run_keeper.h"
#include "app/runner.h"
#include "bench_game.h"
#include "game/state.h"

namespace {

namespace fs = std::filesystem;

std::optional<app::Replay> recording(std::string& err) {
    const char* named = std::getenv("NA_JOURNAL_REPLAY");
    const std::string path = named ? named : NA_BENCH_SOURCE_DIR "/tests/golden/first_night.replay";
    return app::loadReplay(path, err);
}

void restart(const app::Replay& r) {
    std::string err;
    rt::world_reset();
    game::setup(err);
    game::set_start_room(r.room.empty() ? -1 : rt::room_find(r.room));
    rt::random_force_seed(true, r.seed);
    rt::world_set_renderer(nullptr);
    rt::world_start(0);
    app::applyReplayStart(r);
}

fs::path scratch(const char* name) {
    const fs::path d =
        fs::temp_directory_path() / ("nightacre-bench-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// One second of play at a time: 60 steps unmeasured, then what the game adds to
// them for its journal. Per step it keeps each event and looks at the room; once
// a second it writes the second's events and the end with the state's checksum.
void BM_JournalKeptAsPlayed(benchmark::State& state) {
    std::string err;
    auto run = recording(err);
    if (!run || !bench_load_assets(err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    const fs::path dir = scratch("kept");
    app::RunJournal journal;
    if (!journal.begin((dir / "journal.replay").string())) {
        state.SkipWithError("no journal lock");
        return;
    }
    restart(*run);
    std::size_t next = 0, written = 0;
    long steps = 0;
    if (!journal.start(*run, {}, 0, std::nullopt, err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (rt::world_step_count() + 60 > run->endStep) {
            restart(*run);
            next = written = 0;
            journal.start(*run, {}, 0, std::nullopt, err);
        }
        for (int k = 0; k < 60; ++k) {
            app::feedReplay(*run, next, rt::world_step_count(), rt::world_input);
            rt::world_step();
        }
        state.ResumeTiming();
        const long n = rt::world_step_count();
        std::vector<app::ReplayEvent> second;
        while (written < next && run->events[written].step < n)
            second.push_back(run->events[written++]);
        if (!journal.append(second, n, game::state_checksum(), err)) {
            state.SkipWithError(err.c_str());
            break;
        }
        steps += 60;
    }
    state.counters["us_per_step"] = benchmark::Counter(
        double(steps) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    fs::remove_all(dir);
}
BENCHMARK(BM_JournalKeptAsPlayed)->Unit(benchmark::kMicrosecond)->MinTime(2);

void BM_JournalSynced(benchmark::State& state) {
    std::string err;
    const fs::path dir = scratch("synced");
    app::RunJournal journal;
    app::Replay header;
    header.seed = 1;
    if (!journal.begin((dir / "journal.replay").string()) ||
        !journal.start(header, {}, 0, std::nullopt, err)) {
        state.SkipWithError("cannot make a journal");
        return;
    }
    long step = 0;
    for (auto _ : state) {
        app::ReplayEvent e;
        e.step = static_cast<int>(step);
        e.kind = app::ReplayEvent::Kind::Mouse;
        e.x = 480.5;
        e.y = 300.25;
        step += 60;
        journal.append({e}, step, 0x0123456789abcdefULL, err);
        journal.sync(err);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_JournalSynced)->Unit(benchmark::kMillisecond)->UseRealTime();

// Continue: the keeper finds the journal, reads it and plays the run again up to its end.
void BM_ContinueTheRun(benchmark::State& state) {
    std::string err;
    auto run = recording(err);
    if (!run || !bench_load_assets(err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    const fs::path dir = scratch("continue");
    const std::string text = app::formatReplay(*run);
    app::Replay header = *run;
    const rt::KeptFolders folders{dir.string(), dir.string(), (dir / "runs").string(), ""};
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(dir / "journal.replay", std::ios::binary) << text;
        auto keeper = std::make_unique<app::RunKeeper>(header);
        keeper->begin(folders, true);
        std::vector<rt::InputEvent> meanwhile;
        bool open = true;
        state.ResumeTiming();
        if (!keeper->resume(nullptr, restart, meanwhile, open, err)) {
            state.SkipWithError(err.c_str());
            break;
        }
        state.PauseTiming();
        keeper.reset();
        state.ResumeTiming();
    }
    state.counters["run_steps"] = double(run->endStep);
    state.counters["journal_MB"] = double(text.size()) / (1 << 20);
    const double perRun = double(run->endStep) / 216000.0;
    state.counters["hour_resume_s"] =
        benchmark::Counter(perRun * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    fs::remove_all(dir);
}
BENCHMARK(BM_ContinueTheRun)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace
