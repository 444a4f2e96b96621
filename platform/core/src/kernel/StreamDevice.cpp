namespace platform::kernel { void RegisterStreamDevices() {} }
