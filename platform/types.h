// Types shared by every layer.
#pragma once

// A date as a day number: whole part = days since 30 December 1899 (day 0), fraction = time of day.
using TDateTime = double;
