// The GUI module's file inside the executable: its bytes between
// pasrun_gui_module_image_begin and pasrun_gui_module_image_end, which
// main() hands to the module loader (bridge/gui_module.h).
#ifndef PASRUN_GUI_MODULE_FILE
#error "PASRUN_GUI_MODULE_FILE names the module to carry"
#endif

__asm__(
    ".section .rodata.pasrun_gui_module,\"a\"\n"
    ".balign 4096\n"
    ".globl pasrun_gui_module_image_begin\n"
    ".hidden pasrun_gui_module_image_begin\n"
    "pasrun_gui_module_image_begin:\n"
    ".incbin \"" PASRUN_GUI_MODULE_FILE
    "\"\n"
    ".globl pasrun_gui_module_image_end\n"
    ".hidden pasrun_gui_module_image_end\n"
    "pasrun_gui_module_image_end:\n"
    ".previous\n");
