// Sets a value for a stretch of work and puts the one before back when the guard goes, also when an
// exception leaves the scope: the solvers' trial settings never outlive a failed search.
#pragma once

template <class T>
class TRestoringGuard {
public:
    TRestoringGuard(T& target, T value) : target_(target), saved_(target) { target_ = value; }
    ~TRestoringGuard() { Restore(); }
    TRestoringGuard(const TRestoringGuard&) = delete;
    TRestoringGuard& operator=(const TRestoringGuard&) = delete;

    // Puts the value back now; the guard then leaves it alone.
    void Restore()
    {
        if (armed_)
            target_ = saved_;
        armed_ = false;
    }

private:
    T& target_;
    T saved_;
    bool armed_ = true;
};
