// The forest's dating, orders, critical paths, closures and diagnostic
// texts against word-for-word recursive forms of the same walks, on random
// small forests with and without dependency cycles.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Bddexpression.h"
#include "Bddexpressionwood.h"
#include "bddpp.h"
#include "test_dates_reference.h"

namespace {

enum class Shape { acyclic, cyclic };

// A random forest over its own manager. The same seed builds the same
// forest, so one copy can be dated by the reference and one by the forest.
struct RandomForest {
    bddpp_manager* man = new bddpp_manager();
    Bddexpressionwood* wood = new Bddexpressionwood(man);
    long n = 0;

    RandomForest(unsigned seed, Shape shape)
    {
        std::mt19937 rng(seed);
        auto pick = [&](long lo, long hi) {
            return std::uniform_int_distribution<long>(lo, hi)(rng);
        };
        n = pick(1, 9);
        for (long i = 0; i < n; i++) wood->New_var_last("v" + std::to_string(i));
        // Acyclic: every equation reads only variables before it in a random
        // order of the indices.
        std::vector<long> order(n);
        for (long i = 0; i < n; i++) order[i] = i;
        std::shuffle(order.begin(), order.end(), rng);
        // Some forests start with dates already set, some of them high
        // enough to stop the walks on the level limit.
        long start_dates = pick(0, 7) == 0 ? 3 * n : (pick(0, 3) == 0 ? 3 : 0);
        for (long pos = 0; pos < n; pos++) {
            long i = order[pos];
            if (pick(0, 9) < 3) continue;  // no equation: input or undefined
            std::set<long> reads;
            long count = pick(0, 3);
            for (long r = 0; r < count; r++) {
                if (shape == Shape::acyclic) {
                    if (pos > 0) reads.insert(order[pick(0, pos - 1)]);
                } else {
                    reads.insert(pick(0, n - 1));
                }
            }
            long early = pick(0, start_dates);
            Bddexpression* e;
            if (pick(0, 9) == 0) {
                // Abstract equation naming readers of its own: the reader
                // sets then list equations that do not read the variable.
                std::set<long> extra;
                if (shape == Shape::cyclic)
                    extra.insert(pick(0, n - 1));
                else if (pos + 1 < n)
                    extra.insert(order[pick(pos + 1, n - 1)]);
                e = new Bddexpression(i, wood, &extra, &reads, "ext", early, 0);
            } else {
                bdd f = man->Bdd_one();
                for (long r : reads) f = man->Bdd_and(f, man->Bdd_var_by_index(r));
                e = new Bddexpression("e" + std::to_string(i), wood, man->Bdd_var_by_index(i), f,
                                      early, 0);
            }
            e->setW(pick(-1, 4));
        }
        wood->update_nb_level(0);
    }
    ~RandomForest() { delete wood; }
    RandomForest(const RandomForest&) = delete;
    RandomForest& operator=(const RandomForest&) = delete;
};

void expect_same_dates(const Bddexpressionwood& want, const Bddexpressionwood& got)
{
    ASSERT_EQ(want.nb_bdd_vars_used, got.nb_bdd_vars_used);
    EXPECT_EQ(want.nb_level, got.nb_level);
    for (long i = 0; i < want.nb_bdd_vars_used; i++) {
        ASSERT_EQ(want.exp_table[i] == nullptr, got.exp_table[i] == nullptr);
        if (want.exp_table[i] != nullptr) {
            EXPECT_EQ(want.exp_table[i]->early_date, got.exp_table[i]->early_date) << "early " << i;
        }
        EXPECT_EQ(want.late_dates[i], got.late_dates[i]) << "late " << i;
    }
}

std::string dump_text(const Bddexpressionwood& w)
{
    std::ostringstream os;
    os << w;
    return os.str();
}

std::string reference_dump_text(const Bddexpressionwood& w)
{
    std::ostringstream os;
    ref::dump(w, os);
    return os.str();
}

class DatesRandom : public ::testing::TestWithParam<Shape> {};

TEST_P(DatesRandom, WholeForestDatingMatchesTheWalks)
{
    for (unsigned seed = 1; seed <= 400; seed++) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomForest a(seed, GetParam()), b(seed, GetParam());
        long want = ref::compute_dates(*a.wood);
        EXPECT_EQ(b.wood->compute_dates(), want);
        expect_same_dates(*a.wood, *b.wood);
        EXPECT_EQ(b.wood->loop_detection(), ref::loop_detection(*a.wood));
        EXPECT_EQ(b.wood->earliest_sort(), ref::earliest_sort(*a.wood));
        EXPECT_EQ(b.wood->latest_sort(), ref::latest_sort(*a.wood));
    }
}

TEST_P(DatesRandom, ListedDatingMatchesTheWalks)
{
    for (unsigned seed = 1; seed <= 200; seed++) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomForest a(seed, GetParam()), b(seed, GetParam());
        ref::compute_dates(*a.wood);
        b.wood->compute_dates();
        std::mt19937 rng(seed * 7 + 1);
        std::list<long> l;
        for (int k = 0; k < 4; k++) l.push_back(static_cast<long>(rng() % a.n));
        // Raise some dates first so that the listed walks have work to do.
        for (long i = 0; i < a.n; i++) {
            if (a.wood->exp_table[i] != nullptr && rng() % 3 == 0) {
                a.wood->exp_table[i]->early_date += 2;
                b.wood->exp_table[i]->early_date += 2;
            }
            a.wood->late_dates[i] = b.wood->late_dates[i] = 0;
        }
        if (a.wood->nb_level <= 0) continue;
        EXPECT_EQ(b.wood->compute_dates(l), ref::compute_dates(*a.wood, l));
        expect_same_dates(*a.wood, *b.wood);
    }
}

TEST_P(DatesRandom, CriticalPathsAndClosuresMatchTheWalks)
{
    for (unsigned seed = 1; seed <= 200; seed++) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomForest f(seed, GetParam());
        Bddexpressionwood& w = *f.wood;
        for (long i = 0; i < f.n; i++) {
            for (long depth : {0L, 1L, f.n - 1, f.n}) {
                SCOPED_TRACE("index " + std::to_string(i) + " depth " + std::to_string(depth));
                testing::internal::CaptureStderr();
                long want = ref::down_critical_path(w, i, depth, 3);
                std::string want_err = testing::internal::GetCapturedStderr();
                testing::internal::CaptureStderr();
                EXPECT_EQ(w.down_critical_path(i, depth, 3), want);
                EXPECT_EQ(testing::internal::GetCapturedStderr(), want_err);

                testing::internal::CaptureStderr();
                want = ref::up_critical_path(w, i, depth, 2);
                want_err = testing::internal::GetCapturedStderr();
                testing::internal::CaptureStderr();
                EXPECT_EQ(w.up_critical_path(i, depth, 2), want);
                EXPECT_EQ(testing::internal::GetCapturedStderr(), want_err);

                std::set<long> seen;
                if (i > 0) seen.insert(i - 1);
                testing::internal::CaptureStderr();
                std::set<long> want_set = ref::down_dependances(w, i, depth, seen);
                want_err = testing::internal::GetCapturedStderr();
                testing::internal::CaptureStderr();
                EXPECT_EQ(w.down_dependances(i, depth, seen), want_set);
                EXPECT_EQ(testing::internal::GetCapturedStderr(), want_err);

                testing::internal::CaptureStderr();
                want_set = ref::up_dependances(w, i, depth, seen);
                want_err = testing::internal::GetCapturedStderr();
                testing::internal::CaptureStderr();
                EXPECT_EQ(w.up_dependances(i, depth, seen), want_set);
                EXPECT_EQ(testing::internal::GetCapturedStderr(), want_err);
            }
        }
    }
}

TEST_P(DatesRandom, DumpAndTreesMatchTheTexts)
{
    for (unsigned seed = 1; seed <= 150; seed++) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomForest f(seed, GetParam());
        Bddexpressionwood& w = *f.wood;
        EXPECT_EQ(dump_text(w), reference_dump_text(w));  // undated
        w.compute_dates();
        EXPECT_EQ(dump_text(w), reference_dump_text(w));
        std::ostringstream stat_got, stat_want;
        w.stat(stat_got);
        ref::stat(w, stat_want);
        EXPECT_EQ(stat_got.str(), stat_want.str());
        for (long i = 0; i < f.n; i++) {
            std::ostringstream got, want;
            w.stat_early_dep(got, i);
            std::list<long> shown;
            ref::tree(w, want, i, 0, shown);
            EXPECT_EQ(got.str(), want.str()) << "tree of " << i;

            // A walk continued with a list of its own.
            std::list<long> shown_got = {i}, shown_want = {i};
            std::ostringstream got2, want2;
            w.internal_stat_early_dep(got2, (i + 1) % f.n, 2, shown_got);
            ref::tree(w, want2, (i + 1) % f.n, 2, shown_want);
            EXPECT_EQ(got2.str(), want2.str());
            EXPECT_EQ(shown_got, shown_want);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, DatesRandom, ::testing::Values(Shape::acyclic, Shape::cyclic),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::string(info.param == Shape::acyclic ? "acyclic" : "cyclic");
                         });

}  // namespace
