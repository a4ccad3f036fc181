object LibraryForm: TForm
  Left = 0
  Top = 0
  Caption = 'Library'
  ClientHeight = 60
  ClientWidth = 200
  object Shadowed: TKxLabel
    Left = 10
    Top = 10
    Caption = 'Shadowed text'
    Shadow = True
  end
end
