/*
 * Holds the one shared PickerServices object, created at first use.
 */
#include "lookup/pickerservices.h"

namespace veq {

PickerServices& pickerServices() {
    static PickerServices services;
    return services;
}

}  // namespace veq
