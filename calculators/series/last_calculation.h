// The record of the window of one series calculator kind that calculated last, while that window is open:
// the next window of the kind starts from it. Cleared by its window's destruction, so it never points
// into a freed buffer.
#pragma once

template <class Rec>
class TLastCalculation {
public:
    const Rec* Get() const { return rec_; }
    void Publish(const void* owner, const Rec* rec)
    {
        owner_ = owner;
        rec_ = rec;
    }
    void Release(const void* owner)
    {
        if (owner_ == owner) {
            owner_ = nullptr;
            rec_ = nullptr;
        }
    }
    // A new window's start: the last calculation's inputs and results when there is one (not its lines),
    // else the buffer's local defaults.
    template <class Buffer>
    void StartFrom(Buffer& buffer) const
    {
        if (rec_)
            Buffer::CopyTransferRec(*rec_, buffer.Rec);
        else
            buffer.ApplyLocalDefaults();
    }

private:
    const void* owner_ = nullptr;
    const Rec* rec_ = nullptr;
};
